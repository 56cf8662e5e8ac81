// SPDX-License-Identifier: GPL-3.0-or-later
// The check a statement from outside the user's own typing must pass before it runs. It reads
// the text once, with the engine's own rules for comments and quotes (SqlLexer), and judges
// only what the server will read as code.
#include "foundation/sql/ReadOnlyQuery.h"
#include "foundation/sql/SqlLexer.h"

#include <QRegularExpression>

namespace {
// Control characters and a carriage return without a line feed after it: engines and their
// versions differ on where such a character ends a comment, so no one reading is sure.
bool HasAmbiguousControl(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c == '\r' && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))) return true;
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0x2028 || c == 0x2029) return true;
  }
  return false;
}

// PostgreSQL's functions that read or list the server's files, run a query given as text,
// reach other servers, end other sessions, change settings, or hold the server or a lock for
// as long as they are told to.
QString PostgresFunctionRefusal(const QString& code) {
  static const QRegularExpression function(
      QStringLiteral("\\b(PG_READ_FILE|PG_READ_BINARY_FILE|PG_LS_\\w+|PG_STAT_FILE|PG_FILE_\\w+|LO_IMPORT|LO_EXPORT|DBLINK\\w*|"
                     "PG_SLEEP\\w*|PG_TERMINATE_BACKEND|PG_CANCEL_BACKEND|PG_RELOAD_CONF|SET_CONFIG|PG_ADVISORY\\w*|"
                     "PG_TRY_ADVISORY\\w*|QUERY_TO_XML\\w*|CURSOR_TO_XML\\w*)\\s*\\("),
      QRegularExpression::CaseInsensitiveOption);
  if (const QRegularExpressionMatch m = function.match(code); m.hasMatch())
    return QStringLiteral("The function %1 may not run here.").arg(m.captured(1).toUpper());
  return QString();
}

// `code` is SqlCodeOnly of the statement's spans.
QString LexicalRefusal(const QString& statement, TEngine engine, const QList<TSqlSpan>& spans, const QString& code) {
  if (HasAmbiguousControl(statement)) return QStringLiteral("A statement with control characters may not run here.");
  for (const TSqlSpan& span : spans) {
    if (span.kind == TSqlSpanKind::ExecutableComment) return QStringLiteral("A statement with executable comments may not run here.");
    if (!span.closed) return QStringLiteral("A statement with an unclosed comment, literal or quoted name may not run here.");
  }
  if (engine == TEngine::MySql) {
    // The server's sql_mode decides whether "\" escapes a quote and whether "..." is a name:
    // the statement must read the same every way.
    if (code != SqlCodeOnly(statement, engine, {false, false}) || code != SqlCodeOnly(statement, engine, {true, true}) ||
        code != SqlCodeOnly(statement, engine, {false, true}))
      return QStringLiteral("A backslash before a quote reads differently in the server's SQL modes; write a quote inside "
                            "a literal doubled ('').");
  }
  if (engine == TEngine::Postgres) {
    for (const TSqlSpan& span : spans) {
      // The session's standard_conforming_strings decides whether "\" escapes in '...'.
      const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
      const bool escapeString = span.begin > 0 && statement.at(span.begin - 1).toUpper() == QLatin1Char('E') &&
                                (span.begin == 1 || !nameChar(statement.at(span.begin - 2)));
      if (span.kind == TSqlSpanKind::Literal && statement.at(span.begin) == QLatin1Char('\'') && !escapeString &&
          QStringView(statement).mid(span.begin, span.end - span.begin).contains(QLatin1Char('\\')))
        return QStringLiteral("A backslash in a literal reads differently in the server's settings; write it in an E'' literal.");
      // U&"..." spells a name with escapes, which no check here reads.
      if (span.begin >= 2 && statement.at(span.begin - 1) == QLatin1Char('&') && statement.at(span.begin - 2).toUpper() == QLatin1Char('U'))
        return QStringLiteral("A name or literal written with Unicode escapes (U&) may not run here.");
      // A quoted name may name a function as well as a bare one does.
      if (span.kind == TSqlSpanKind::Name) {
        const QString name = statement.mid(span.begin + 1, span.end - span.begin - 2);
        const QString refusal = PostgresFunctionRefusal(name + QStringLiteral("("));
        if (!refusal.isEmpty()) return refusal;
      }
    }
  }
  return QString();
}

QString CodeRefusal(QString code, TEngine engine) {
  code = code.trimmed();
  while (code.endsWith(QLatin1Char(';'))) code = code.chopped(1).trimmed();
  if (code.isEmpty()) return QStringLiteral("The statement is empty.");
  if (code.contains(QLatin1Char(';'))) return QStringLiteral("Only a single statement may run here; this text holds more than one.");
  static const QRegularExpression firstWord(QStringLiteral("^(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
  if (!firstWord.match(code).hasMatch()) return QStringLiteral("Only a query (SELECT or WITH) may run here.");
  static const QRegularExpression into(QStringLiteral("\\b(INTO|OUTFILE|DUMPFILE)\\b"), QRegularExpression::CaseInsensitiveOption);
  if (into.match(code).hasMatch()) return QStringLiteral("A query that writes with INTO may not run here.");
  // Ending or changing the transaction would end the read-only session around the query.
  static const QRegularExpression transaction(QStringLiteral("\\b(COMMIT|ROLLBACK|SAVEPOINT)\\b|\\bSET\\s+TRANSACTION\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
  if (transaction.match(code).hasMatch()) return QStringLiteral("A query may not end or change its transaction here.");
  // Functions that read the server's files, reach other servers, or hold the server or a lock
  // for as long as they are told to.
  static const QRegularExpression function(
      QStringLiteral("\\b(LOAD_FILE|SLEEP|BENCHMARK|GET_LOCK|OPENROWSET|OPENDATASOURCE|OPENQUERY)\\s*\\("),
      QRegularExpression::CaseInsensitiveOption);
  if (const QRegularExpressionMatch m = function.match(code); m.hasMatch())
    return QStringLiteral("The function %1 may not run here.").arg(m.captured(1).toUpper());
  if (engine == TEngine::Postgres) {
    if (const QString refusal = PostgresFunctionRefusal(code); !refusal.isEmpty()) return refusal;
    // COPY ... TO/FROM a file or PROGRAM writes or reads the server's files and runs programs.
    static const QRegularExpression copy(QStringLiteral("\\bCOPY\\b"), QRegularExpression::CaseInsensitiveOption);
    if (copy.match(code).hasMatch()) return QStringLiteral("COPY may not run here.");
  }
  // MS SQL needs no ";" between statements: a second statement starts with its own word.
  static const QRegularExpression statementWord(
      QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|DROP|ALTER|CREATE|TRUNCATE|EXEC|EXECUTE|GRANT|REVOKE|DENY|BACKUP|RESTORE|"
                     "SHUTDOWN|KILL|DBCC|USE|DECLARE|SET|BEGIN|COMMIT|ROLLBACK|WAITFOR|OPENROWSET|OPENQUERY)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  if (engine == TEngine::MsSql && statementWord.match(code).hasMatch()) return QStringLiteral("Only a single query may run here.");
  // A WITH clause may also lead a statement that changes data (SQLite, MySQL 8).
  static const QRegularExpression change(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (change.match(code).hasMatch()) return QStringLiteral("Only a query (SELECT or WITH) may run here.");
  return QString();
}
} // namespace

QString ReadOnlyRefusal(const QString& statement, TEngine engine) {
  const QList<TSqlSpan> spans = LexSql(statement, engine);
  const QString code = SqlCodeOnly(statement, spans);
  const QString lexical = LexicalRefusal(statement, engine, spans, code);
  if (!lexical.isEmpty()) return lexical;
  return CodeRefusal(code, engine);
}
