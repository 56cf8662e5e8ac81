// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiReplies.h"

#include "catalog/TDb.h"
#include "data/ReadOnlyRun.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"

namespace {
// The line break of every reply built in this file.
const QString kCrLf = QStringLiteral("\r\n");

// For example "Tables: " with the names A and B gives "Tables: A, B." followed by an empty line.
QString Head(const QString& head, const QStringList& names) {
  return head + names.join(QStringLiteral(", ")) + QStringLiteral(".") + kCrLf + kCrLf;
}

// The comparison ignores letter case, and an object name still matches when the request leaves out
// its '@' characters: "@Users" matches "users". Every '@' is removed, not only a leading one.
bool Matches(const QString& objectName, const QString& requested) {
  const QString name = objectName.toLower();
  const QString wanted = requested.toLower();
  return name == wanted || QString(name).remove(QLatin1Char('@')) == wanted;
}

// The definition is read through the database's catalog runner, not through a runner of the
// caller's.
QString TableDefinition(TDb& db, TTable& table) {
  return table.GetDefinition(db, db.CatalogRunner());
}

// For each requested name: its first match in `list` (with `every`, each match: the
// overloads of a PostgreSQL function share a name) as name + ": " + definition, or the line
// that says `kind` + name does not exist.
template <class TList, class Definition>
void AppendRequested(QString& reply, const QStringList& names, TList* list, const QString& kind, Definition definition,
                     bool every = false) {
  // Each requested name gets its own entry, so a name asked for twice is answered twice.
  for (const QString& name : names) {
    bool found = false;
    if (list != nullptr)
      for (const auto& object : *list)
        if (Matches(object->Name, name)) {
          reply += name + QStringLiteral(": ") + definition(*object) + kCrLf + kCrLf;
          found = true;
          // Without `every` the search stops at the first match; with it, all matching objects are
          // appended under the same requested name.
          if (!every) break;
        }
    // This line is also written for every name when `list` is null, so a closed catalog reads as
    // "does not exist" for each request.
    if (!found) reply += kCrLf + kind + name + QStringLiteral(" neexistuje") + kCrLf;
  }
}

}  // namespace

QString BuildSchemaReply(const QStringList& names, IAiConversationHost& host) {
  QString reply = Head(QStringLiteral("Tu sú požadované tabuľky: "), names);
  host.WithOpenDb([&](TDb* db) {
    // No open database or an unconnected catalog gives a null list, and every requested table is
    // then reported as missing.
    TTableList* tables = db != nullptr && db->CatalogConnected() ? db->GetTables() : nullptr;
    AppendRequested(reply, names, tables, QStringLiteral("Tabuľka "), [db](TTable& table) { return TableDefinition(*db, table); });
  });
  return reply;
}

QString BuildFunctionsReply(const QStringList& names, IAiConversationHost& host) {
  QString reply = Head(QStringLiteral("Tu sú požadované funkcie: "), names);
  host.WithOpenDb([&](TDb* db) {
    TFunctionList* functions = db != nullptr && db->CatalogConnected() ? db->GetFunctions() : nullptr;
    AppendRequested(
        reply, names, functions, QStringLiteral("Funkcia "), [db](TFunction& function) { return function.getDefinition(*db); },
        db != nullptr && db->isPostgres());
  });
  return reply;
}

QString DataReplyText(ISqlRunner& result) {
  QStringList columns;
  for (int i = 0; i < result.FieldCount(); ++i) columns.append(result.Fields(i).FieldName());
  // The first line names the columns, separated by tabs, in the order of the result's fields.
  QString reply = QStringLiteral("Result of the requested SELECT:") + kCrLf + columns.join(QLatin1Char('\t'));
  int rows = 0;
  // `rows` counts the rows appended, so at most kDataReplyMaxRows lines follow the column line.
  for (result.First(); !result.Eof() && rows < kDataReplyMaxRows; result.Next(), ++rows) {
    QStringList values;
    for (int i = 0; i < result.FieldCount(); ++i) {
      const TSqlField field = result.Fields(i);
      // A null field is written as the word NULL, and CR and LF inside a value become blanks so
      // each row stays on one line.
      values.append(field.IsNull() ? QStringLiteral("NULL")
                                   : field.AsString().replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    reply += kCrLf + values.join(QLatin1Char('\t'));
  }
  // The limit line follows whenever exactly kDataReplyMaxRows rows were read, even if the result
  // held no more.
  if (rows == kDataReplyMaxRows) reply += kCrLf + QStringLiteral("(Result limited to %1 rows.)").arg(kDataReplyMaxRows);
  return reply;
}

QString BuildDataReply(const QString& sqlText, IAiConversationHost& host) {
  // For example " select 1; " passes: it is trimmed, one trailing ';' is dropped and the first six
  // characters match SELECT in any case. "SELECT 1; SELECT 2" is rejected by the inner ';'.
  const QString rejected = QStringLiteral("The requested data command was rejected. Only SELECT statements are allowed.");
  QString statement = sqlText.trimmed();
  if (statement.endsWith(QLatin1Char(';'))) statement.chop(1);
  statement = statement.trimmed();
  if (statement.left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 || statement.contains(QLatin1Char(';')))
    return rejected;

  QString reply;
  host.WithOpenDb([&](TDb* db) {
    bool connected = false;
    try {
      // A connection attempt that throws ESqlError is treated like one that returned false.
      connected = db != nullptr && db->dbConnect();
    } catch (const ESqlError&) {
      connected = false;
    }
    if (!connected) {
      reply = QStringLiteral("The requested data could not be loaded because the database is not connected.");
      return;
    }
    TSql runner(sql.Connection());
    // The callback fills `reply` with the result text; the outcome of the read-only run can then
    // replace it.
    const TReadOnlyRunResult result = RunReadOnly(*db, runner, statement, [&](ISqlRunner& query) {
      query.SetText(statement);
      query.Open();
      reply = DataReplyText(query);
      query.Close();
    });
    // A refusal of the read-only check wins over an error and gives the same text as a statement
    // that is not a SELECT.
    if (!result.refusal.isEmpty()) reply = rejected;
    else if (!result.error.isEmpty()) reply = QStringLiteral("The requested SELECT failed: ") + result.error;
  });
  return reply;
}
