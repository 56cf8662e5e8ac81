// SPDX-License-Identifier: GPL-3.0-or-later
// The stored routines and triggers of a connection's database, and the statements built
// from them that depend on the engine.
#include "catalog/CatalogRows.h"
#include "catalog/PostgresCatalogSql.h"
#include "catalog/PostgresRoutineSql.h"
#include "catalog/PostgresRoutineDdl.h"
#include "catalog/RoutineCatalogSql.h"
#include "catalog/TDb.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <QLocale>
#include <QStringList>

namespace {
// Line break used between the statements of the generated calls.
const QString kCrLf = QStringLiteral("\r\n");

// The kind word of INFORMATION_SCHEMA's ROUTINE_TYPE, empty for a trigger.
QString RoutineType(const TFunction& fnc) {
  // A trigger is neither kind, and its empty string is passed on to getSqlGetParamsMySql.
  if (fnc.IsProcedure()) return QStringLiteral("PROCEDURE");
  if (fnc.IsFunction()) return QStringLiteral("FUNCTION");
  return QString();
}

// A MySQL session variable that takes an output argument.
QString SessionVariable(const TFunctionParam& param) { return QLatin1Char('@') + param.NameAsAlias(); }
} // namespace

// The list is cached after the first successful load. When the catalog is not connected, or Open
// fails, nullptr is returned and nothing is cached, so the next call queries again. The cursor
// object lives for the whole call.
TFunctionList* TDb::GetFunctions() {
  if (functions) return functions.get();
  TCatalogCursor cursor(TSqlCursor::HourGlass);
  if (!CatalogConnected()) return nullptr;
  auto list = std::make_unique<TFunctionList>();
  ISqlRunner& r = CatalogRunner();
  switch (Engine()) {
    // These engines cache an empty list, so later calls run no query.
    case TEngine::Sqlite:
    case TEngine::Firebird:  // no stored routines there
      functions = std::move(list);
      return functions.get();
    case TEngine::MsSql: r.SetText(MsSqlRoutinesSql()); break;
    case TEngine::MySql: r.SetText(MySqlRoutinesSql()); break;
    case TEngine::Postgres: r.SetText(PostgresRoutinesSql(fValue(PostgresSchema(*this)))); break;
  }
  // Only an SQL error from Open is caught; it is logged with the statement text. Other exceptions
  // reach the caller.
  try {
    r.Open();
  } catch (const ESqlError& e) {
    Log().AddError(e.Message(), r.Text());
    return nullptr;
  }
  for (r.First(); !r.Eof(); r.Next()) {
    // The values are read by column name: type, table_name, definition and name, together with
    // this record's id.
    auto fnc = std::make_unique<TFunction>(CatalogText(r, QStringLiteral("type")), id, CatalogText(r, QStringLiteral("table_name")),
                                           CatalogText(r, QStringLiteral("definition")), CatalogText(r, QStringLiteral("name")));
    fnc->Oid = CatalogText(r, QStringLiteral("oid"));
    fnc->Arguments = CatalogText(r, QStringLiteral("arguments"));
    list->push_back(std::move(fnc));
  }
  functions = std::move(list);
  return functions.get();
}

// The match ignores case, lowercasing both names with the default locale. The first match in
// catalog order wins.
TFunction* TDb::GetFunctionByName(const QString& FunctionName) {
  TFunctionList* list = GetFunctions();
  if (list == nullptr) return nullptr;
  const QLocale locale;
  const QString wanted = locale.toLower(FunctionName);
  for (const auto& fnc : *list)
    if (locale.toLower(fnc->Name) == wanted) return fnc.get();
  return nullptr;
}

// The catalog is queried on every call, with no cache. PostgreSQL looks the routine up by oid, so
// overloads with the same name stay apart. MS SQL looks it up by name, and MySQL, SQLite and
// Firebird share the MySQL query. Errors from Open reach the caller.
TFunctionParamList TDb::getSqlGetParams(const TFunction& fnc) {
  TFunctionParamList list;
  if (!CatalogConnected()) return list;
  ISqlRunner& r = CatalogRunner();
  switch (Engine()) {
    case TEngine::MsSql: r.SetText(TFunction::getSqlGetParamsMsSql(*this, fnc.Name)); break;
    case TEngine::Postgres: r.SetText(PostgresRoutineParamsSql(fValue(fnc.Oid))); break;
    case TEngine::MySql:
    case TEngine::Sqlite:
    case TEngine::Firebird: r.SetText(TFunction::getSqlGetParamsMySql(*this, fnc.Name, RoutineType(fnc))); break;
  }
  r.Open();
  for (r.First(); !r.Eof(); r.Next()) {
    auto param = std::make_unique<TFunctionParam>();
    param->fName = CatalogText(r, QStringLiteral("name"));
    param->fMode = CatalogText(r, QStringLiteral("mode"));
    param->setDataType(CatalogText(r, QStringLiteral("type")));
    list.push_back(std::move(param));
  }
  return list;
}

QString TDb::GetFunctionInParams(const TFunction& fnc) {
  QStringList args;
  for (const auto& param : getSqlGetParams(fnc)) {
    if (isPostgres()) {
      // A function's output arguments are not written in its call; a procedure takes NULL in
      // their place.
      if (param->isOut() && !param->isInOut()) {
        if (fnc.IsProcedure()) args << QStringLiteral("NULL");
        continue;
      }
      args << param->NameAsParameter();
      continue;
    }
    // A MySQL output argument must be a variable: a session variable takes it.
    args << (!isMsSql() && param->isOut() ? SessionVariable(*param) : param->NameAsParameter());
  }
  return args.join(QStringLiteral(", "));
}

// The parameters are read from the catalog again on each call, through getSqlGetParams or
// GetFunctionInParams. The text depends on the engine and on whether the routine is a procedure, a
// function or a table-valued function.
QString TDb::GetRunableQuery(const TFunction& fnc) {
  const QString name = fTable(fnc.Name);
  if (isPostgres())
    return (fnc.IsProcedure() ? QStringLiteral("CALL ") : QStringLiteral("SELECT ")) + name + QLatin1Char('(') +
           GetFunctionInParams(fnc) + QLatin1Char(')');
  if (!isMsSql()) {
    if (fnc.IsFunction()) return QStringLiteral("select ") + name + QLatin1Char('(') + GetFunctionInParams(fnc) + QLatin1Char(')');
    // Output arguments go to session variables: an INOUT one is set from its placeholder
    // first, and all of them are read back after the call.
    QString before;
    QStringList args, outputs;
    for (const auto& param : getSqlGetParams(fnc)) {
      // Input arguments keep their placeholder. Every output argument, INOUT included, goes to a
      // session variable.
      if (!param->isOut()) {
        args << param->NameAsParameter();
        continue;
      }
      args << SessionVariable(*param);
      outputs << SessionVariable(*param) + QStringLiteral(" as ") + fTable(param->NameAsAlias());
      // For an INOUT argument the variable is first set from the placeholder, so the procedure
      // sees the caller's value. The resulting text is "set @v = placeholder;", then "call p(@v)",
      // then "select @v as ...".
      if (param->isInOut())
        before += QStringLiteral("set ") + SessionVariable(*param) + QStringLiteral(" = ") + param->NameAsParameter() + QLatin1Char(';') + kCrLf;
    }
    QString call = before + QStringLiteral("call ") + name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    // The trailing select is added only when the procedure has output arguments.
    if (!outputs.isEmpty()) call += QLatin1Char(';') + kCrLf + QStringLiteral("select ") + outputs.join(QStringLiteral(", "));
    return call;
  }
  // Each output argument is declared by its own name and type, passed with "output", and selected
  // after the exec. All of it sits inside one begin/end block.
  if (fnc.IsProcedure()) {
    QString text;
    QStringList args, outputs;
    for (const auto& param : getSqlGetParams(fnc)) {
      if (param->isOut()) {
        text += QStringLiteral("declare ") + param->fName + QLatin1Char(' ') + param->fDataType + kCrLf;
        args << param->fName + QStringLiteral(" output");
        outputs << param->fName + QStringLiteral(" as ") + param->NameAsAlias();
      } else {
        args << param->NameAsParameter();
      }
    }
    text += QStringLiteral("begin") + kCrLf + QStringLiteral("  exec ") + name + QLatin1Char(' ') + args.join(QStringLiteral(", ")) + kCrLf;
    if (!outputs.isEmpty()) text += kCrLf + QStringLiteral("  SELECT ") + outputs.join(QStringLiteral(", ")) + kCrLf;
    return text + QStringLiteral("end");
  }
  // A table-valued function goes in FROM; a scalar one is selected and aliased with its own quoted
  // name. Both are qualified with dbo.
  if (fnc.IsTableValued())
    return QStringLiteral("SELECT * FROM dbo.") + name + QLatin1Char('(') + GetFunctionInParams(fnc) + QLatin1Char(')');
  return QStringLiteral("SELECT dbo.") + name + QLatin1Char('(') + GetFunctionInParams(fnc) + QStringLiteral(") AS ") + name;
}

QString TDb::getSqlRename(const TFunction& fnc, const QString& newName) const {
  if (isPostgres()) return PostgresRoutineRename(*this, fnc, newName);
  return isMsSql() ? fnc.getSqlRenameMsSql(*this, newName) : fnc.getSqlRenameMySql(*this, newName);
}

// MySQL, SQLite and Firebird all get the MySQL script.
QString TDb::getSqlDropAndCreate(TFunction& fnc) {
  switch (Engine()) {
    case TEngine::MsSql: return fnc.getSqlDropAndCreateMsSql(*this);
    case TEngine::Postgres: return fnc.getSqlDropAndCreatePostgres(*this);
    case TEngine::MySql:
    case TEngine::Sqlite:
    case TEngine::Firebird: break;
  }
  return fnc.getSqlDropAndCreateMySql(*this);
}
