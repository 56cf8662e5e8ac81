#include "catalog/selection/StartupOptions.h"

bool ParseStartupOptions(const QStringList& arguments, TStartupOptions& options, QString& error) {
  options = TStartupOptions();
  if (!arguments.isEmpty()) options.rest << arguments.first();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    if (a == QLatin1String("--demo")) {
      options.demo = true;
    } else if (a == QLatin1String("--demo-if-empty")) {
      options.demoIfEmpty = true;
    } else if (a == QLatin1String("--screenshot") || a.startsWith(QLatin1String("--screenshot="))) {
      options.screenshotFile = a.contains(QLatin1Char('=')) ? a.section(QLatin1Char('='), 1) : arguments.value(++i);
      if (options.screenshotFile.isEmpty() || options.screenshotFile.startsWith(QLatin1String("--"))) {
        error = QStringLiteral("--screenshot needs the name of the picture file");
        return false;
      }
    } else {
      options.rest << a;
    }
  }
  return true;
}

QString DemoStartTable() { return QStringLiteral("orders"); }
