#include "ui/main/Startup.h"

#include "platform/widgets/DesktopSeams.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int RunKestrel(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kestrel"));
  QApplication::setApplicationVersion(QStringLiteral(KESTREL_VERSION));
  InstallDesktopSeams();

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
