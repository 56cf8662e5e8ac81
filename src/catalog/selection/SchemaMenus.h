// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The popup menus of the schema browser's grids: their items in order, the captions with
// "%obj" filled in, and which items show. An item whose command lies outside the browser
// shows only once its command has been handed over (a hook is set); the browser's own
// commands (scripts, copies, a new window) show by their rules alone.
#include <QString>
#include <vector>

class TDb;

enum class TSchemaMenu { Tables, Columns, Indexes, FkFrom, FkTo, Functions };

enum class TSchemaItem {
  // Tables
  CreateTable, RenameObject, DropObject, SelectJoinedScript, CreateScriptShow, CreateScriptCopy, RecreateIndexesShow,
  RecreateIndexesCopy, ExportInsert, ExportInsertAutoinc, ExportInsertJoined, ExportUpdate, SearchDependencies,
  OpenInNewWindow,
  // Columns
  ColumnDrop, ColumnCreateScript, ColumnDuplicates, ColumnGroupBy, AddPrimaryKey, DeletePrimaryKey, AddColumn,
  CopyColumns, AddColumnWithConstraint, ExportColumns,
  // Indexes
  AddIndex, DropIndex, ColumnVariability,
  // Foreign keys
  AddConstraint, DropConstraint, SelectNoMatch, ShowJoin, ExportFakeConstraints, SwapTables,
  // Routines
  RenameRoutine, DropRoutine, ExecRoutine, SaveRoutineToFile, RoutineDependencies,
};

struct TSchemaMenuItem {
  TSchemaItem item;
  QString caption;  // the template: "%obj" is filled in when the menu opens
  QString submenu;  // the caption of the submenu it sits in; empty at the top level
};

// The items of a menu, in order.
const std::vector<TSchemaMenuItem>& SchemaMenuItems(TSchemaMenu menu);

// What the menu is opened on.
struct TSchemaMenuContext {
  bool msSql = false;
  bool view = false;            // the selected table is a view
  bool columnSelected = false;  // a column row is current in the columns grid
  bool fkAllowed = false;       // the catalog allows foreign keys for the table
  bool virtualKey = false;      // the foreign-key row is a virtual key
  bool autoincColumn = false;   // the table has an auto-increment column
  bool autoincReferenced = false;  // … and another table's key references it
};

// The "Export data as" rules of a table: whether it has an auto-increment column and
// whether a key of another table references one.
void FillExportRules(TDb& db, const QString& table, TSchemaMenuContext& context);
// The items of the "Export data as" submenu, in order.
const std::vector<TSchemaMenuItem>& ExportDataItems();
inline const QString kExportDataSubmenu = QStringLiteral("Export data as");

// Whether the browser carries the item's command out itself (no hook needed).
bool SchemaItemBuiltIn(TSchemaItem item);
// Whether the item shows: built in or `hooked`, and its own rule.
bool SchemaItemShown(TSchemaItem item, const TSchemaMenuContext& context, bool hooked);

// The caption with "%obj" replaced by `objectWord`, every "&" doubled so that a name never
// becomes a keyboard accelerator.
QString SchemaItemCaption(const QString& caption, const QString& objectWord);

// The argument that opens a table of a connection in another instance of the program.
QString NewWindowArgument(const TDb& db, const QString& table);
