#pragma once
// The application of the widget benchmarks: offscreen unless told otherwise, a private
// application-data folder and the real clock.
#include "platform/Platform.h"
#include "platform/real/SystemClock.h"

#include <QApplication>
#include <QTemporaryDir>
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
