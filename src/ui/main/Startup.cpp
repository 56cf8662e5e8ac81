// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Startup.h"

#include "catalog/ExecCommand.h"
#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/TConnectionList.h"
#include "catalog/demo/DemoDatabase.h"
#include "catalog/selection/StartupOptions.h"
#include "data/widgets/DataEditDialogs.h"
#include "foundation/Dialogs.h"
#include "foundation/config/ConfStores.h"
#include "foundation/log/StartupTrace.h"
#include "foundation/sql/widgets/TStatementProgress.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "platform/widgets/DesktopSeams.h"
#include "platform/widgets/SpokenNames.h"
#include "query/widgets/TrunSqlDialog.h"
#include "ui/main/TMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kScreenshotDelayMs = 2000;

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

// The demo options: the demo database is made ready and the first showing goes to its
// start table unless the command line names another one.
QStringList PrepareDemo(TMain& main, const TStartupOptions& options) {
  QStringList arguments = options.rest;
  const bool wanted = options.demo || (options.demoIfEmpty && main.ConnectionList().Registry().Count() == 0);
  if (!wanted) return arguments;
  QString error;
  const TDb* db = EnsureDemoDatabase(main.ConnectionList(), &error);
  if (!db) {
    DlgChyba(error);
    return arguments;
  }
  // Files and a go-to request named on the command line win over the demo's start table.
  if (arguments.size() == 1) arguments << QStringLiteral("path=") + db->id + QLatin1Char(':') + DemoStartTable();
  return arguments;
}

// Saves a picture of the window once the first showing has settled, then ends the run.
void ScheduleScreenshot(TMain& main, const QString& file) {
  QTimer::singleShot(kScreenshotDelayMs, &main, [&main, file] {
    const QImage picture = main.grab().toImage();
    const bool saved = !picture.isNull() && picture.save(file, "PNG");
    QTextStream(stderr) << (saved ? QStringLiteral("Saved ") : QStringLiteral("Could not save ")) << file << '\n';
    QCoreApplication::exit(saved ? 0 : 1);
  });
}
} // namespace

int RunKestrel(int argc, char* argv[]) {
  TraceStartup("main() entered");
  const QStringList arguments = Arguments(argc, argv);
  {
    // Help, the version and a mistyped option need no display: answered before any
    // application object exists.
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const auto status = AnswerWithoutWindow(arguments, out, err)) return *status;
  }
  if (IsExecCommandLine(arguments)) return RunWithoutWindow(argc, argv);
  TStartupOptions options;
  QString error;
  ParseStartupOptions(arguments, options, error);  // checked above

  QApplication app(argc, argv);
  TraceStartup("application and display connection made");
  QApplication::setApplicationName(QStringLiteral("kestrel"));
  QApplication::setApplicationVersion(QStringLiteral(KESTREL_VERSION));
  // The desktop matches the window to its installed entry (name, icon) by this id.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kestrel_db.Kestrel"));
  InstallDesktopSeams();
  InstallSpokenNames();  // controls without text of their own are read by their tool tip
  InstallRunSqlDialog();     // generated statements are shown for confirmation before they run
  InstallDataEditDialogs();  // the data grids' editing commands and their dialogs
  TStatementProgress::Install();  // long statements keep the window drawn and can be cancelled
  OpenConfStores();  // a file that cannot be created or read shows its error box here
  TraceStartup("configuration read");

  TMain main;
  TraceStartup("main window built");
  const QStringList startArguments = PrepareDemo(main, options);
  if (options.screenshotFile.isEmpty()) {
    main.showMaximized();
  } else {
    main.resize(1280, 800);
    main.show();
    ScheduleScreenshot(main, options.screenshotFile);
  }
  TraceStartup("main window shown");
  if (!main.FormShow(startArguments)) return 0;
  TraceStartup("start-up arguments handled");
  return QApplication::exec();
}
