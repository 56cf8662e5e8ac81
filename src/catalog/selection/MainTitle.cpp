// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/MainTitle.h"

#include <QStringList>

QString VersionText(const QString& version) {
  const QStringList parts = version.split(QLatin1Char('.'));
  QStringList numbers;
  for (int i = 0; i < 3; ++i) numbers << QString::number(parts.value(i).toInt());
  return numbers.join(QLatin1Char('.'));
}

QString BaseTitle() { return QStringLiteral("Kestrel ") + VersionText(); }

// Without a selection or connection, only the base title shows. On the routines page, a named
// routine comes before the tables check. On the tables page, a named table is shown with its
// description in parentheses followed by a space, so "db", "orders", "Sales" gives "db - orders
// (Sales)  - " + base. Otherwise the title is the connection plus the base.
QString MainTitle(const TTitleParts& parts) {
  const QString base = BaseTitle();
  if (!parts.withSelection || parts.connection.isEmpty()) return base;
  const QString dash = QStringLiteral(" - ");
  if (parts.functionsPage && !parts.routine.isEmpty()) return parts.connection + dash + parts.routine + dash + base;
  if (parts.tablesPage && !parts.table.isEmpty()) {
    QString title = parts.connection + dash + parts.table;
    if (!parts.description.isEmpty()) title += QStringLiteral(" (") + parts.description + QStringLiteral(") ");
    return title + dash + base;
  }
  return parts.connection + dash + base;
}

QString TablesCountText(int tables) { return QString::number(tables) + QStringLiteral(" tables / views"); }

QString FunctionsCountText(int functions) {
  return QString::number(functions) + QStringLiteral(" functions / procedures");
}

// Searching takes precedence over favorites. When not searching and there are no favorites, the
// text is empty.
QString SearchOrFavoritesText(bool searching, int found, int favorites) {
  if (searching) return QString::number(found) + QStringLiteral(" results");
  if (favorites > 0) return QStringLiteral("Favorited items: ") + QString::number(favorites);
  return QString();
}
