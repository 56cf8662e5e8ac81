// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One stored procedure, function or trigger of a connection's database, with the texts the
// routine panel needs: drop, rename, the drop-and-create (save) script and the parameter
// statements. Names and values are written through the record's quoting.
#include <QString>
#include <memory>
#include <vector>

class TDb;

class TFunction {
public:
  // objType: the type code as the catalog gives it. With a non-empty DbId the highlighting
  // mark is read from the main store.
  TFunction(const QString& objType, const QString& DbId, const QString& TableName, const QString& Definition,
            const QString& FunctionName);
  TFunction(const TFunction&) = delete;
  TFunction& operator=(const TFunction&) = delete;

  QString Definition;  // creation text: loaded with the list on MS SQL, fetched on first use on MySQL
  // MS SQL: sys.objects' two-character type code as stored, blank-padded ("P ", "FN", "IF",
  // "TF", "TR"). MySQL: "PROCEDURE", "FUNCTION" or "TRIGGER".
  QString FncType;
  QString Name;
  QString TableName;  // a trigger's table; empty otherwise
  bool highlighting = false;
  // PostgreSQL: the routine's or trigger's oid, which finds it among overloads, and a
  // routine's identity argument list ("a integer, b text", as pg_get_function_identity_arguments
  // writes it), which the drop and rename statements name. Empty on the other engines.
  QString Oid;
  QString Arguments;

  // The name as the routine list shows it: a PostgreSQL routine with its argument list, so
  // each overload reads apart; the plain name otherwise.
  QString ListName() const;

  // --- Kinds ---
  bool IsFunction() const;
  bool IsProcedure() const;
  bool IsTrigger() const;
  // An MS SQL table-valued function ("TF" or "IF").
  bool IsTableValued() const;
  // "FUNCTION", "PROCEDURE", "TRIGGER", or empty.
  QString getObjectName() const;

  // --- The definition ---
  // Definition, fetched first when empty: "SHOW CREATE …", and when that fails the
  // information schema's routine body. The second failure propagates (ESqlError).
  QString getDefinition(TDb& db);
  // getDefinition without block comments and line comments.
  QString getDefinitionWithoutComments(TDb& db);
  void SetDefinition(const QString& definition) { Definition = definition; }

  // --- Statements ---
  QString getSqlDrop(const TDb& db) const;
  QString getSqlRenameMsSql(const TDb& db, const QString& NewName) const;
  // Renames through the server's routine table, limited to the open database and to this
  // routine's kind, so a same-named routine elsewhere stays as it is.
  QString getSqlRenameMySql(const TDb& db, const QString& NewName) const;
  // ALTER when the object exists, CREATE otherwise; both from Definition as loaded.
  QString getSqlDropAndCreateMsSql(const TDb& db) const;
  // The definition written as CREATE OR REPLACE.
  QString getSqlDropAndCreateMySql(TDb& db);
  // PostgreSQL: a routine's definition is already CREATE OR REPLACE; a trigger is dropped
  // and made again (the caller runs it in one transaction).
  QString getSqlDropAndCreatePostgres(TDb& db);
  static QString getSqlGetParamsMsSql(const TDb& db, const QString& FncName);
  // Limited to the open database and, when RoutineType is given ("PROCEDURE", "FUNCTION"),
  // to routines of that kind.
  static QString getSqlGetParamsMySql(const TDb& db, const QString& FncName, const QString& RoutineType = QString());

  // Whether the routine passes the routine list's three filter buttons (a button is on
  // when its font is bold): true when none is on, or a button that is on matches its kind.
  bool isHiddenObject(bool functionFilterOn, bool procedureFilterOn, bool triggerFilterOn) const;

  // The highlighting mark: main store, group "DB_FNC", key "hl_" + DbId + "_" + Name.
  void setHighlighting(const QString& DbId, bool Status);
  void setHighlightingFromConf(const QString& DbId);
};

using TFunctionList = std::vector<std::unique_ptr<TFunction>>;
