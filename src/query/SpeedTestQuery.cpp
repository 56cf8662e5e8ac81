// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/SpeedTestQuery.h"

#include "query/SqlCodeMask.h"

#include <QRegularExpression>

// The match runs on the trimmed entry, case ignored, so "run 250x" gives 250; no digits after "RUN
// ", or digits too large for int (toInt fails), give 0.
int RunRepeatCount(const QString& entry) {
  static const QRegularExpression count(QStringLiteral("^RUN (\\d+)"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = count.match(entry.trimmed());
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const int n = m.captured(1).toInt(&ok);
  return ok ? n : 0;
}

namespace {
// True when the text's last line ends inside a line comment.
bool EndsInLineComment(const QString& text, TEngine engine) {
  const TSqlCodeMask mask = MarkSqlCode(text, engine);
  qsizetype start = text.size();
  while (start > 0 && text.at(start - 1) != QLatin1Char('\n') && text.at(start - 1) != QLatin1Char('\r')) --start;
  for (qsizetype i = start; i < text.size(); ++i) {
    if (mask.KindAt(i) != TSqlCharKind::Protected) continue;
    // A comment is recognised only where a protected run begins; a "--" inside a string literal is
    // not at the start of its run, so it is skipped.
    const bool startsHere = i == start || mask.KindAt(i - 1) != TSqlCharKind::Protected;
    if (startsHere && (text.mid(i, 2) == QLatin1String("--") || text.at(i) == QLatin1Char('#'))) {
      // A comment that starts on the last line runs to its end (block comments end with "*/").
      return !text.mid(i).contains(QLatin1String("*/"));
    }
  }
  return false;
}
} // namespace

QString SpeedTestSql(const QString& text, TEngine engine) {
  const QString upper = text.toUpper();
  // The test runs on the upper-cased copy, so "select " matches, but "SELECT" followed by a line
  // break does not.
  if (!upper.startsWith(QLatin1String("SELECT "))) return text;
  switch (engine) {
    case TEngine::MySql:
      if (upper.contains(QLatin1String("SQL_NO_CACHE"))) return text;
      // mid(7) drops the original seven characters "SELECT ", e.g. "select a from t" becomes
      // "SELECT SQL_NO_CACHE a from t".
      return QStringLiteral("SELECT SQL_NO_CACHE ") + text.mid(7);
    case TEngine::MsSql: {
      if (upper.contains(QLatin1String(" (RECOMPILE)"))) return text;
      // Trailing blanks and semicolons are cut so the hint lands before the statement's end, e.g.
      // "SELECT 1;  " becomes "SELECT 1 OPTION (RECOMPILE)".
      QString statement = text;
      while (!statement.isEmpty() && (statement.back().isSpace() || statement.back() == QLatin1Char(';'))) statement.chop(1);
      const QString hint = QStringLiteral("OPTION (RECOMPILE)");
      // Example: "SELECT 1 -- x" becomes "SELECT 1 -- x\r\nOPTION (RECOMPILE)".
      return statement + (EndsInLineComment(statement, engine) ? QStringLiteral("\r\n") : QStringLiteral(" ")) + hint;
    }
    case TEngine::Sqlite:
    case TEngine::Firebird:
    case TEngine::Postgres:
      return text;
  }
  return text;
}
