// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the launch benchmark: a process that shows an empty main window of the
// program's size and says "painted" on standard error at its first paint, then waits to be
// ended. What any Qt program of this kind pays before it can show anything.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <cstdio>

namespace {
class TPaintProbe : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !said_) {
      said_ = true;
      std::fputs("painted\n", stderr);
      std::fflush(stderr);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool said_ = false;
};
} // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* central = new QWidget(&window);
  window.setCentralWidget(central);
  central->installEventFilter(new TPaintProbe(central));
  window.resize(1280, 800);
  window.show();
  return QApplication::exec();
}
