// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TTable.h"

#include "catalog/HighlightMark.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/TDb.h"
#include "foundation/sql/ISqlRunner.h"

namespace {
// The store group that holds the highlighting marks of tables and views.
const QString kGroup = QStringLiteral("DB_CELL");

// Column `index` of the first row, empty when the answer has no row or no such column.
QString FirstRowField(const ISqlRunner& runner, int index) {
  // A missing row or a column past the field count gives an empty text instead of reading a field
  // that isn't there.
  if (runner.Eof() || index >= runner.FieldCount()) return QString();
  return runner.Fields(index).AsString();
}
} // namespace

TTable::TTable(int objType_, const QString& DbId, qint64 Size_, qint64 Rows_, const QString& Description_,
               const QString& TableName)
    : objType(objType_), Name(TableName), Description(Description_), Rows(Rows_), Size(Size_) {
  // The description is cleared only for a view; a table whose comment is "VIEW" keeps it.
  if (objType == 2 && Description == QLatin1String("VIEW")) Description.clear();
  // An empty DbId skips the store read, and highlighting stays false.
  if (!DbId.isEmpty()) setHighlightingFromConf(DbId);
}

QString TTable::getObjectName() const { return isView() ? QStringLiteral("view") : QStringLiteral("table"); }

QString TTable::GetDefinitionMySql(const TDb& db, ISqlRunner& runner) {
  // A non-empty definition is returned without a query, so the server is asked again only while
  // the text is empty.
  if (!definition.isEmpty()) return definition;
  runner.SetText(QStringLiteral("SHOW CREATE TABLE ") + db.fTable(Name));
  runner.Open();
  // The statement answers with the name in column 0 and the script in column 1. Its LF line ends
  // become CR LF, so "a\nb" becomes "a\r\nb".
  definition = FirstRowField(runner, 1).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return definition;
}

QString TTable::GetDefinitionSQLite(const TDb& db, ISqlRunner& runner) {
  if (!definition.isEmpty()) return definition;
  const QString type = isView() ? QStringLiteral("view") : QStringLiteral("table");
  // The object type literal follows isView. The name goes in through fValue as a literal, and
  // internal "sqlite_" objects are excluded.
  runner.SetText(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = '") + type +
                 QStringLiteral("' AND name NOT LIKE 'sqlite_%' AND name = ") + db.fValue(Name));
  runner.Open();
  definition = FirstRowField(runner, 0);
  return definition;
}

QString TTable::GetDefinition(const TDb& db, ISqlRunner& runner) {
  // MySQL and Firebird leave the switch and both take the MySQL path below.
  switch (db.Engine()) {
    case TEngine::MsSql: return GetDefinitionMsSql(db, runner);
    case TEngine::Sqlite: return GetDefinitionSQLite(db, runner);
    case TEngine::Postgres: return GetDefinitionPostgres(db, runner);
    case TEngine::MySql:
    case TEngine::Firebird: break;
  }
  return GetDefinitionMySql(db, runner);
}

QString TTable::GetDefinitionPostgres(const TDb& db, ISqlRunner& runner) {
  if (!definition.isEmpty()) return definition;
  // The schema and the table name both go in as quoted literals.
  runner.SetText(PostgresDefinitionSql(db.fValue(PostgresSchema(db)), db.fValue(Name)));
  runner.Open();
  QStringList lines;
  QStringList members;  // the columns and constraints between the parentheses
  // Rows of part 1 or 2 collect in members. When the next row of another part arrives, they are
  // joined with ",\n" and put ahead of it. Example: parts 0 "CREATE TABLE x (", 1 "a int", 2
  // "PRIMARY KEY (a)", 3 ");" give "CREATE TABLE x (\na int,\nPRIMARY KEY (a)\n);".
  for (runner.First(); !runner.Eof(); runner.Next()) {
    const qint64 part = runner.FieldByName(QStringLiteral("part")).AsLargeInt();
    const QString line = runner.FieldByName(QStringLiteral("line")).AsString();
    if (part == 1 || part == 2) {
      members << line;
      continue;
    }
    if (!members.isEmpty()) {
      lines << members.join(QStringLiteral(",\n"));
      members.clear();
    }
    lines << line;
  }
  runner.Close();
  definition = lines.join(QLatin1Char('\n'));
  // The lines are joined with LF first and then turned into CR LF, matching the line ends of the
  // MySQL path.
  definition.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return definition;
}

QString TTable::GetDefinitionMsSql(const TDb& db, ISqlRunner& runner) {
  if (!definition.isEmpty()) return definition;
  if (isView()) {
    runner.SetText(QStringLiteral("select definition from sys.objects o"));
    runner.AddLine(QStringLiteral("join sys.sql_modules m on m.object_id = o.object_id"));
    // The name is quoted as a table first and then made a literal, so object_id receives the
    // quoted name.
    runner.AddLine(QStringLiteral("where o.object_id = object_id(") + db.fValue(db.fTable(Name)) + QLatin1Char(')'));
    runner.AddLine(QStringLiteral("and o.type = 'V'"));
    runner.Open();
    QString text = FirstRowField(runner, 0);
    // "CREATE VIEW" with one, two or three blanks between the words is rewritten, letter case
    // included, so running the script replaces the view or creates it. "create view" stays
    // unchanged.
    for (const char* written : {"CREATE VIEW", "CREATE  VIEW", "CREATE   VIEW"})
      text.replace(QLatin1String(written), QLatin1String("CREATE OR ALTER VIEW"));
    definition = text;
  } else {
    // The procedure installed by TDb::Init; its third column (Item) is the script.
    runner.SetText(QStringLiteral("sp_GetDDL ") + db.fValue(Name));
    runner.Open();
    // The third column (index 2) holds the script, and the blanks around it are trimmed.
    definition = FirstRowField(runner, 2).trimmed();
  }
  return definition;
}

void TTable::setHighlighting(const QString& DbId, bool Status) {
  // The field is set before the store write, so the list shows the new state even before anything
  // is read back.
  highlighting = Status;
  WriteHighlightMark(kGroup, DbId, Name, Status);
}

void TTable::setHighlightingFromConf(const QString& DbId) {
  highlighting = ReadHighlightMark(kGroup, DbId, Name);
}

bool TTable::isHiddenObject(bool tableFilterOn, bool viewFilterOn) const {
  // Example: with the table button on and the view button off, a table passes and a view doesn't.
  // With both buttons on, every object passes.
  return (!tableFilterOn && !viewFilterOn) || (tableFilterOn && isTable()) || (viewFilterOn && isView());
}
