#include "catalog/selection/GoToRequest.h"

namespace {
const QString kPath = QStringLiteral("path=");
} // namespace

std::optional<TGoToRequest> ParseGoToArgument(const QString& argument) {
  if (!argument.startsWith(kPath)) return std::nullopt;
  const qsizetype colon = argument.indexOf(QLatin1Char(':'));
  if (colon < 0) return std::nullopt;
  return TGoToRequest{argument.mid(kPath.size(), colon - kPath.size()), argument.mid(colon + 1)};
}

std::optional<TGoToRequest> GoToRequestOf(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (!arguments.at(i).startsWith(QLatin1String("--"))) return ParseGoToArgument(arguments.at(i));
  }
  return std::nullopt;
}

QString FilterOfQuery(const QString& query) {
  const qsizetype where = query.indexOf(QLatin1String(" WHERE "), 0, Qt::CaseInsensitive);
  if (where >= 0) return query.mid(where + 7);
  const qsizetype orderBy = query.indexOf(QLatin1String(" ORDER BY "), 0, Qt::CaseInsensitive);
  if (orderBy >= 0) return query.mid(orderBy + 1);
  return QString();
}
