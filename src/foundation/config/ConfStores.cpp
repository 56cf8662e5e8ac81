// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/ConfStores.h"

#include "foundation/files/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {
// Both stores bound to one application-data folder; loadedOk keeps the outcome of the latest
// binding for OpenConfStores.
struct TStores {
  QString appData;  // the folder the stores were bound under
  std::unique_ptr<TConf> main;
  std::unique_ptr<TMConf> parameters;
  bool loadedOk = true;
};

TStores& Stores() {
  static TStores stores;
  const QString appData = AppDataPath();
  // Rebinds on first use and whenever AppDataPath() differs from the stored folder. Both Load
  // calls run even if the first fails, because their results are combined only afterwards.
  if (!stores.main || stores.appData != appData) {
    stores.appData = appData;
    QDir().mkpath(appData);
    stores.parameters = std::make_unique<TMConf>(ParameterConfFileName());
    stores.main = std::make_unique<TConf>(MainConfFileName());
    stores.main->SetPrivate(true);
    const bool parametersOk = stores.parameters->Load();
    const bool mainOk = stores.main->Load();
    stores.loadedOk = parametersOk && mainOk;
  }
  return stores;
}
} // namespace

QString MainConfFileIn(const QString& programDir) {
  const QString name = QStringLiteral("kestrel.ini");
  // For "/opt/k" holding kestrel.ini, that file wins; an empty folder or a missing file falls back
  // to the application-data folder.
  if (!programDir.isEmpty()) {
    const QString beside = QDir(programDir).filePath(name);
    if (QFileInfo(beside).isFile()) return beside;
  }
  return QDir(TConf::GetAppData()).filePath(name);
}

QString MainConfFileName() {
  // Without a QCoreApplication, no program folder is checked.
  return MainConfFileIn(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QString());
}

QString ParameterConfFileName() { return QDir(TConf::GetAppData()).filePath(QStringLiteral("params.ini")); }

TConf& conf() { return *Stores().main; }

TMConf& ParameterConf() { return *Stores().parameters; }

bool OpenConfStores() { return Stores().loadedOk; }
