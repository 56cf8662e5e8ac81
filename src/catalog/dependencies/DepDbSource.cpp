// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepDbSource.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TFunction.h"
#include "catalog/TTable.h"
#include "catalog/dependencies/DepFlags.h"
#include "catalog/dependencies/DepFolderWalk.h"
#include "catalog/dependencies/DepMasks.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/text/StrUtils.h"
#include "foundation/thread/RunOnWorker.h"
#include "foundation/thread/TObjectLoop.h"

namespace {
// Builds the node text "table (constraint)", used both for a table that references this one and
// for a table this one references, so both kinds of key read alike in the tree.
QString KeyNode(const QString& table, const TFk& fk) { return table + QStringLiteral(" (") + fk.constraint + QLatin1Char(')'); }

// A definition, or empty when the server cannot give it (that object is left out); a
// cancelled statement ends the loading.
QString ScriptOf(const std::function<QString()>& read) {
  // Only a cancelled statement leaves this function as an exception, so the caller's catch can
  // stop the whole group; any other SQL error becomes an empty definition.
  try {
    return read();
  } catch (const ESqlCancelled&) {
    throw;
  } catch (const ESqlError&) {
    return {};
  }
}
} // namespace

// The tree's Expand asks this before anything else and loads nothing on false, which is what keeps
// db_ from being null in the methods below.
bool TDepDbSource::Connected() { return db_ != nullptr && db_->CatalogConnected(); }

// GetTables is asked first so the catalog's table list exists before the lookup by name; a null
// list counts as no table.
bool TDepDbSource::HasTable(const QString& name) { return db_->GetTables() && db_->GetTableByName(name) != nullptr; }

bool TDepDbSource::HasRoutine(const QString& name) { return db_->GetFunctions() && db_->GetFunctionByName(name) != nullptr; }

// `table` may come in upper-cased, so the catalog object is looked up and its own Name is used as
// the key for GetFks and GetFksFrom.
std::optional<QStringList> TDepDbSource::ReferencingTables(const QString& table) {
  TTable* object = db_->GetTableByName(table);
  // The head is upper-cased; the catalog keeps the table's own spelling.
  const QString name = object ? object->Name : table;
  QStringList names;
  try {
    db_->LoadAllFks();  // the tree walks many tables: every key at once
    // Keys stored under this table's name point in from other tables, so their own table is
    // listed; GetFksFrom gives the keys this table holds, listed by the table they reference.
    if (const TFkList* incoming = db_->GetFks(name))
      for (const auto& fk : *incoming) names << KeyNode(fk->table, *fk);
    for (const TFk* fk : db_->GetFksFrom(name)) names << KeyNode(fk->referencedTable, *fk);
  } catch (const ESqlCancelled&) {
    return std::nullopt;
  }
  return names;
}

std::optional<QStringList> TDepDbSource::Views(const QString& head) {
  const TTableList* tables = db_->GetTables();
  // Without a table list the group loads as empty rather than as stopped.
  if (!tables) return QStringList();
  // The views are gathered first so the object loop can take them by index; the head itself is
  // left out by its upper-cased name.
  std::vector<TTable*> views;
  for (const auto& table : *tables)
    if (table->isView() && table->Name.toUpper() != head) views.push_back(table.get());
  QStringList names;
  try {
    // Run calls the body once per index and returns false when the loop was stopped before the
    // end.
    const bool done = loop_.Run(static_cast<int>(views.size()), [&](int i) {
      TTable& view = *views[static_cast<size_t>(i)];
      // The upper-cased script must hold the head as a whole word, so head ORDERS matches "FROM
      // ORDERS O" but not "ORDERS_ARCHIVE".
      if (PosExactWord(head, ScriptOf([&] { return db_->GetScriptCreateTable(view, false); }).toUpper(), true))
        names << view.Name;
    });
    if (!done) return std::nullopt;
  } catch (const ESqlCancelled&) {
    return std::nullopt;
  }
  return names;
}

std::optional<QStringList> TDepDbSource::Routines(const QString& head) {
  const TFunctionList* functions = db_->GetFunctions();
  if (!functions) return QStringList();
  QStringList names;
  try {
    const bool done = loop_.Run(static_cast<int>(functions->size()), [&](int i) {
      TFunction& routine = *(*functions)[static_cast<size_t>(i)];
      if (routine.Name.toUpper() == head) return;
      // The upper-cased definition is searched once and then reused for the i/u/d flags of the
      // node.
      const QString text = ScriptOf([&] { return routine.getDefinitionWithoutComments(*db_); }).toUpper();
      if (PosExactWord(head, text, true)) names << DepRoutineNode(routine.Name, DepRoutineFlags(text));
    });
    if (!done) return std::nullopt;
  } catch (const ESqlCancelled&) {
    return std::nullopt;
  }
  return names;
}

QString TDepDbSource::DependencyDirectory() { return db_->depDirectory; }

TDepFolder TDepDbSource::Folder(const QString& path, const QString& word) {
  // The masks are parsed here, on the calling thread, before the listing moves to the worker.
  const TDepMasks masks(db_->depMask);
  TDepFolder folder;
  std::atomic<bool>& stop = loop_.StopFlag();
  // RunOnWorker gets the listing, a check of whether the loop was asked to stop, and the stop flag
  // that DepListFolder watches between entries and file blocks.
  RunOnWorker(
      [&] {
        folder = DepListFolder(path, word, masks, stop);
        return true;
      },
      [this] { return loop_.StopAsked(); }, stop);
  // A stop that arrives after the listing has finished still marks the result stopped, so the tree
  // leaves the node unloaded instead of showing it.
  if (stop.load()) folder.stopped = true;
  return folder;
}
