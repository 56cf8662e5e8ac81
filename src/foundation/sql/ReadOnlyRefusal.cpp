// The check a statement from outside the user's own typing must pass before it runs.
#include "foundation/sql/ReadOnlyQuery.h"

#include <QRegularExpression>

namespace {
bool IsEngine(const QString& engine, const char* tag) { return engine.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0; }

// The statement with every literal, quoted name and comment turned into one blank, so that
// only the words the engine reads as SQL are left.
QString CodeOnly(const QString& text, bool mySql) {
  QString code;
  code.reserve(text.size());
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text.at(i);
    const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
    QChar close;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) close = c;
    if (c == QLatin1Char('[') && !mySql) close = QLatin1Char(']');
    if (!close.isNull()) {
      qsizetype j = i + 1;
      while (j < n) {
        const bool escaped = mySql && close != QLatin1Char('`') && text.at(j) == QLatin1Char('\\');
        const bool doubled = text.at(j) == close && j + 1 < n && text.at(j + 1) == close;
        if (escaped || doubled) {
          j += 2;  // a backslash escape or a doubled closing quote stays inside
        } else if (text.at(j) == close) {
          break;
        } else {
          ++j;
        }
      }
      i = j + 1;
      code += QLatin1Char(' ');
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      code += QLatin1Char(' ');
    } else if ((c == QLatin1Char('-') && next == QLatin1Char('-') && (!mySql || i + 2 >= n || text.at(i + 2).isSpace())) ||
               (c == QLatin1Char('#') && mySql)) {  // MySQL reads "--" as a comment only before a blank
      while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r')) ++i;
      code += QLatin1Char(' ');
    } else {
      code += c;
      ++i;
    }
  }
  return code;
}
} // namespace

QString ReadOnlyRefusal(const QString& statement, const QString& engine) {
  const bool mySql = IsEngine(engine, "MYSQL");
  // MySQL runs the text of "/*!" comments; such a statement is refused whole.
  if (mySql && (statement.contains(QLatin1String("/*!")) || statement.contains(QLatin1String("/*M!"), Qt::CaseInsensitive)))
    return QStringLiteral("A statement with executable comments may not run here.");
  QString code = CodeOnly(statement, mySql).trimmed();
  while (code.endsWith(QLatin1Char(';'))) code = code.chopped(1).trimmed();
  if (code.isEmpty()) return QStringLiteral("The statement is empty.");
  if (code.contains(QLatin1Char(';'))) return QStringLiteral("Only a single statement may run here; this text holds more than one.");
  static const QRegularExpression firstWord(QStringLiteral("^(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
  if (!firstWord.match(code).hasMatch()) return QStringLiteral("Only a query (SELECT or WITH) may run here.");
  static const QRegularExpression into(QStringLiteral("\\bINTO\\b"), QRegularExpression::CaseInsensitiveOption);
  if (into.match(code).hasMatch()) return QStringLiteral("A query that writes with INTO may not run here.");
  // Functions that read the server's files, reach other servers, or hold the server or a lock
  // for as long as they are told to.
  static const QRegularExpression function(
      QStringLiteral("\\b(LOAD_FILE|SLEEP|BENCHMARK|GET_LOCK|OPENROWSET|OPENDATASOURCE|OPENQUERY)\\s*\\("),
      QRegularExpression::CaseInsensitiveOption);
  if (const QRegularExpressionMatch m = function.match(code); m.hasMatch())
    return QStringLiteral("The function %1 may not run here.").arg(m.captured(1).toUpper());
  // MS SQL needs no ";" between statements: a second statement starts with its own word.
  static const QRegularExpression statementWord(
      QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|DROP|ALTER|CREATE|TRUNCATE|EXEC|EXECUTE|GRANT|REVOKE|DENY|BACKUP|RESTORE|"
                     "SHUTDOWN|KILL|DBCC|USE|DECLARE|SET|BEGIN|COMMIT|ROLLBACK|WAITFOR|OPENROWSET|OPENQUERY)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (IsEngine(engine, "MSSQL") && statementWord.match(code).hasMatch()) return QStringLiteral("Only a single query may run here.");
  // A WITH clause may also lead a statement that changes data (SQLite, MySQL 8).
  static const QRegularExpression change(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (change.match(code).hasMatch()) return QStringLiteral("Only a query (SELECT or WITH) may run here.");
  return QString();
}

