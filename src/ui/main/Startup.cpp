#include "ui/main/Startup.h"

#include "catalog/ExecCommand.h"
#include "foundation/config/ConfStores.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/widgets/DesktopSeams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>

namespace {
QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// "--exec": no window and no display; message boxes never open.
int RunWithoutWindow(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kestrel"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KESTREL_VERSION));
  InstallSystemSeams();
  Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
  return RunExecCommandLine(QCoreApplication::arguments());
}
} // namespace

int RunKestrel(int argc, char* argv[]) {
  if (IsExecCommandLine(Arguments(argc, argv))) return RunWithoutWindow(argc, argv);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kestrel"));
  QApplication::setApplicationVersion(QStringLiteral(KESTREL_VERSION));
  InstallDesktopSeams();
  OpenConfStores();  // a file that cannot be created or read shows its error box here

  QMainWindow window;
  window.setObjectName(QStringLiteral("Main"));
  window.setWindowTitle(QStringLiteral("Kestrel ") + QStringLiteral(KESTREL_VERSION));
  auto* label = new QLabel(QStringLiteral("Kestrel"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1200, 800);
  window.show();
  return QApplication::exec();
}
