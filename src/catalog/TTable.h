// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One table or view of a connection's database as the catalog lists it, with the state the
// data view keeps per table (default ordering, column-selection history, the row count of
// its last load), the user's highlighting mark and the table's conditional-format rules.
#include <QString>
#include <memory>
#include <vector>

class ISqlRunner;
class TDb;

// The base of a conditional-format rule. The rules themselves belong to the data view's
// formatting, a layer above the catalog; a table only owns its list of them.
class TFormatBase {
public:
  TFormatBase() = default;
  virtual ~TFormatBase() = default;
  TFormatBase(const TFormatBase&) = delete;
  TFormatBase& operator=(const TFormatBase&) = delete;
};

class TTable {
public:
  // objType 1 = table, 2 = view. A view whose catalog comment is exactly "VIEW" gets no
  // description. With a non-empty DbId the highlighting mark is read from the main store.
  TTable(int objType, const QString& DbId, qint64 Size, qint64 Rows, const QString& Description,
         const QString& TableName);
  ~TTable() = default;
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  QString FdefaultOrderBy;
  int objType = 1;
  QString definition;              // cached creation script; empty = not fetched
  int SelectedColumnsHistory = -2;
  QString Name;
  QString Description;
  qint64 Rows = 0;                 // as the catalog reports it (an estimate on MySQL)
  qint64 SelectedRows = 0;         // rows of the last data-view load
  qint64 Size = 0;                 // bytes of data and indexes
  bool highlighting = false;
  // The conditional-format rules, empty on creation.
  std::vector<std::unique_ptr<TFormatBase>> formatList;

  bool isTable() const { return objType == 1; }
  bool isView() const { return objType == 2; }
  QString getObjectName() const;  // "view" or "table"
  QString getDefaultOrderBy() const { return FdefaultOrderBy; }
  void setDefaultOrderBy(const QString& orderBy) { FdefaultOrderBy = orderBy; }
  void clearDefinition() { definition.clear(); }

  // The creation script, fetched once (an empty answer is kept as well). `db` gives the
  // quoting of the engine; the statement runs on `runner`, which must point at db's database.
  QString GetDefinitionMySql(const TDb& db, ISqlRunner& runner);
  QString GetDefinitionMsSql(const TDb& db, ISqlRunner& runner);
  QString GetDefinitionSQLite(const TDb& db, ISqlRunner& runner);
  // PostgreSQL: the script put together from the catalog (lines separated by CR LF).
  QString GetDefinitionPostgres(const TDb& db, ISqlRunner& runner);
  // The definition in the form of the record's engine (MySQL's for Firebird).
  QString GetDefinition(const TDb& db, ISqlRunner& runner);

  // The highlighting mark: main store, group "DB_CELL", key "hl_" + DbId + "_" + Name.
  void setHighlighting(const QString& DbId, bool Status);
  void setHighlightingFromConf(const QString& DbId);

  // Whether the object passes the table list's two filter buttons (a button is on when
  // its font is bold): true when neither is on, or the object's own kind is on.
  bool isHiddenObject(bool tableFilterOn, bool viewFilterOn) const;
};

using TTableList = std::vector<std::unique_ptr<TTable>>;
