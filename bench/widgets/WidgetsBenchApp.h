// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application of the widget benchmarks: offscreen unless told otherwise, a private
// application-data folder and the real clock.
#include "foundation/sql/TDbConnection.h"
#include "platform/Platform.h"
#include "platform/real/SystemClock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

inline void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kestrel_widgets_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  static QTemporaryDir home;
  qputenv("KESTREL_HOME", home.path().toUtf8());
  Platform().setClock(std::make_unique<TSystemClock>());
}

// Opens `connection` on a SQLite database in memory; false, with the benchmark skipped, when
// it cannot.
inline bool OpenMemorySqlite(TDbConnection& connection, benchmark::State& state) {
  TConnectionSettings settings;
  settings.qtDriver = QStringLiteral("QSQLITE");
  settings.databaseName = QStringLiteral(":memory:");
  QString error;
  if (connection.Open(settings, &error)) return true;
  state.SkipWithError(error.toUtf8().constData());
  return false;
}
