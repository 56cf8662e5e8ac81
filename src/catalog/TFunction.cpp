// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TFunction.h"

#include "catalog/TDb.h"
#include "catalog/HighlightMark.h"
#include "catalog/PostgresRoutineSql.h"
#include "catalog/PostgresRoutineDdl.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlLexer.h"
#include "foundation/text/StrUtils.h"

namespace {
// The group under which the routines' highlight marks are read and written.
const QString kGroup = QStringLiteral("DB_FNC");
const QString kCrLf = QStringLiteral("\r\n");

// Replaces the first occurrence of `what` (letter case ignored) after `from`; returns the
// position after the replacement, or -1 when there was none.
qsizetype ReplaceFirst(QString& text, const QString& what, const QString& with, qsizetype from = 0) {
  const qsizetype at = text.indexOf(what, from, Qt::CaseInsensitive);
  if (at < 0) return -1;
  text.replace(at, what.size(), with);
  // Returning the end of the replacement lets a caller search for a later occurrence.
  return at + with.size();
}

// Column 2 of the first row, empty when there is none.
QString ThirdFieldOfFirstRow(const ISqlRunner& runner) {
  // Reads the runner's current row and needs at least three fields, otherwise it gives empty.
  if (runner.Eof() || runner.FieldCount() < 3) return QString();
  return runner.Fields(2).AsString();
}
} // namespace

TFunction::TFunction(const QString& objType, const QString& DbId, const QString& TableName_, const QString& Definition_,
                     const QString& FunctionName)
    : Definition(Definition_), FncType(objType), Name(FunctionName), TableName(TableName_) {
  // Without a DbId the highlight mark is not read and highlighting keeps its default.
  if (!DbId.isEmpty()) setHighlightingFromConf(DbId);
}

// Types TF and IF are table-valued, and they also count as functions.
bool TFunction::IsTableValued() const { return FncType == QLatin1String("TF") || FncType == QLatin1String("IF"); }

bool TFunction::IsFunction() const { return IsTableValued() || FncType.startsWith(QLatin1Char('F')); }

bool TFunction::IsProcedure() const { return FncType.startsWith(QLatin1Char('P')); }

bool TFunction::IsTrigger() const { return FncType.startsWith(QLatin1String("TR")); }

// Empty for a type that fits none of the three kinds, such as one starting with V.
QString TFunction::getObjectName() const {
  if (IsFunction()) return QStringLiteral("FUNCTION");
  if (IsProcedure()) return QStringLiteral("PROCEDURE");
  if (IsTrigger()) return QStringLiteral("TRIGGER");
  return QString();
}

// Only entries with an Oid get an argument list, and triggers never do: Name "f" with Arguments
// "integer, text" gives "f(integer, text)".
QString TFunction::ListName() const {
  if (Oid.isEmpty() || IsTrigger()) return Name;
  return Name + QLatin1Char('(') + Arguments + QLatin1Char(')');
}

QString TFunction::getDefinition(TDb& db) {
  // A non-empty Definition is returned without a query. An empty result is not kept as a cache, so
  // each later call queries again.
  if (!Definition.isEmpty() || !db.CatalogConnected()) return Definition;
  ISqlRunner& r = db.CatalogRunner();
  // The PostgreSQL query has no fallback; its errors reach the caller.
  if (db.isPostgres()) {
    r.SetText(PostgresRoutineDefinitionSql(db.fValue(Oid), IsTrigger()));
    r.Open();
    Definition = ThirdFieldOfFirstRow(r);
    return Definition;
  }
  try {
    r.SetText(QStringLiteral("SHOW CREATE ") + getObjectName() + QLatin1Char(' ') + db.fTable(Name));
    r.Open();
  } catch (const ESqlError&) {
    // The padding columns put the definition third, as in SHOW CREATE's result, so one reader
    // serves both statements.
    QString fallback = QStringLiteral("SELECT 1, 1, ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE SPECIFIC_NAME = ") +
                       db.fValue(Name);
    // Only non-MsSql servers get the current-database filter.
    if (!db.isMsSql()) fallback += QStringLiteral(" AND ROUTINE_SCHEMA = DATABASE()");
    r.SetText(fallback);
    r.Open();
  }
  Definition = ThirdFieldOfFirstRow(r);
  return Definition;
}

QString TFunction::getDefinitionWithoutComments(TDb& db) {
  // Read by the engine's lexer: comment markers inside literals stay text, and a line comment
  // ends at any line break (routines stored with LF keep their later lines).
  const QString text = getDefinition(db);
  QString out;
  out.reserve(text.size());
  qsizetype at = 0;
  // Only comment spans are cut out; all text between them is copied unchanged.
  for (const TSqlSpan& span : LexSql(text, db.Engine())) {
    if (span.kind != TSqlSpanKind::Comment) continue;
    out += QStringView(text).mid(at, span.begin - at);
    at = span.end;
    // A line comment goes with the break that ends it.
    if (text.at(span.begin) != QLatin1Char('/')) {
      if (at < text.size() && text.at(at) == QLatin1Char('\r')) ++at;
      if (at < text.size() && text.at(at) == QLatin1Char('\n')) ++at;
    }
  }
  // Copies whatever follows the last comment.
  out += QStringView(text).mid(at);
  return out;
}

QString TFunction::getSqlDrop(const TDb& db) const {
  if (db.isPostgres()) return PostgresRoutineDrop(db, *this);
  return QStringLiteral("DROP ") + getObjectName() + QLatin1Char(' ') + db.fTable(Name);
}

QString TFunction::getSqlRenameMsSql(const TDb& db, const QString& NewName) const {
  return QStringLiteral("exec sp_rename ") + db.fValue(Name) + QStringLiteral(", ") + db.fValue(NewName) + QLatin1Char(';');
}

QString TFunction::getSqlRenameMySql(const TDb& db, const QString& NewName) const {
  // Renames by updating the routine's row in mysql.proc, limited to the current database and to
  // this object's kind.
  return QStringLiteral("UPDATE `mysql`.`proc` ") + kCrLf + QStringLiteral("SET name = ") + db.fValue(NewName) +
         QStringLiteral(", ") + kCrLf + QStringLiteral("specific_name = ") + db.fValue(NewName) + QStringLiteral("  ") +
         kCrLf + QStringLiteral("WHERE ") + kCrLf + QStringLiteral("  name = ") + db.fValue(Name) + kCrLf +
         QStringLiteral("  AND db = DATABASE()") + kCrLf + QStringLiteral("  AND type = ") + db.fValue(getObjectName());
}

QString TFunction::getSqlDropAndCreateMsSql(const TDb& db) const {
  // Uses the stored Definition as it is, so getDefinition must already have filled it.
  QString update = Definition;
  ReplaceFirst(update, QStringLiteral("CREATE PROCEDURE "), QStringLiteral("ALTER PROCEDURE "));
  ReplaceFirst(update, QStringLiteral("CREATE FUNCTION "), QStringLiteral("ALTER FUNCTION "));
  // Triggers get their first two "create trigger" texts turned into alter; the second search
  // starts after the first replacement.
  const qsizetype after = ReplaceFirst(update, QStringLiteral("create trigger "), QStringLiteral("alter trigger "));
  if (after >= 0) ReplaceFirst(update, QStringLiteral("create trigger "), QStringLiteral("ALTER TRIGGER "), after);
  // The ALTER form runs when an object of this name and type exists; otherwise the original CREATE
  // text runs.
  return QStringLiteral("IF EXISTS(SELECT 1 FROM sys.objects WHERE name = ") + db.fValue(Name) + QStringLiteral(" AND type = ") +
         db.fValue(FncType) + QLatin1Char(')') + kCrLf + QStringLiteral("EXEC(") + db.fValue(update) + QLatin1Char(')') + kCrLf +
         QStringLiteral("ELSE") + kCrLf + QStringLiteral("EXEC(") + db.fValue(Definition) + QLatin1Char(')');
}

QString TFunction::getSqlDropAndCreateMySql(TDb& db) {
  // Turns the text CREATE DEFINER= into CREATE OR REPLACE DEFINER=, so running the result replaces
  // the existing routine.
  return StrNahrad(QStringLiteral("CREATE DEFINER="), QStringLiteral("CREATE OR REPLACE DEFINER="), getDefinition(db));
}

QString TFunction::getSqlDropAndCreatePostgres(TDb& db) {
  const QString definition = getDefinition(db);
  // Routines are returned as they are. A trigger is dropped on its table first so the CREATE can
  // run again.
  if (!IsTrigger()) return definition;
  return QStringLiteral("DROP TRIGGER IF EXISTS ") + db.fTable(Name) + QStringLiteral(" ON ") + db.fTable(TableName) +
         QLatin1Char(';') + kCrLf + definition;
}

QString TFunction::getSqlGetParamsMsSql(const TDb& db, const QString& FncName) {
  return QStringLiteral(
             "SELECT parameter_name as name, parameter_mode as mode, CONCAT(DATA_TYPE, '(', CHARACTER_MAXIMUM_LENGTH, ')') as "
             "type FROM INFORMATION_SCHEMA.PARAMETERS where SPECIFIC_NAME = ") +
         db.fValue(FncName) + QStringLiteral(" AND ORDINAL_POSITION>0 order by ORDINAL_POSITION");
}

QString TFunction::getSqlGetParamsMySql(const TDb& db, const QString& FncName, const QString& RoutineType) {
  QString text = QStringLiteral(
                     "SELECT parameter_name as name, parameter_mode as `mode`, dtd_identifier as `type` FROM "
                     "INFORMATION_SCHEMA.PARAMETERS where SPECIFIC_SCHEMA = DATABASE() AND SPECIFIC_NAME = ") +
                 db.fValue(FncName);
  // An empty RoutineType leaves the type unfiltered.
  if (!RoutineType.isEmpty()) text += QStringLiteral(" AND ROUTINE_TYPE = ") + db.fValue(RoutineType);
  return text + QStringLiteral(" AND ORDINAL_POSITION>0 order by ORDINAL_POSITION");
}

bool TFunction::isHiddenObject(bool functionFilterOn, bool procedureFilterOn, bool triggerFilterOn) const {
  // With every filter off, any object matches. Otherwise an object matches when its kind has its
  // filter on.
  if (!functionFilterOn && !procedureFilterOn && !triggerFilterOn) return true;
  return (functionFilterOn && IsFunction()) || (procedureFilterOn && IsProcedure()) || (triggerFilterOn && IsTrigger());
}

void TFunction::setHighlighting(const QString& DbId, bool Status) {
  highlighting = Status;
  // Stores the mark under this group, the database id and the routine's name.
  WriteHighlightMark(kGroup, DbId, Name, Status);
}

void TFunction::setHighlightingFromConf(const QString& DbId) {
  highlighting = ReadHighlightMark(kGroup, DbId, Name);
}
