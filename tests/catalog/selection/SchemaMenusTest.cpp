// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/SchemaMenus.h"

#include "catalog/TDb.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
using I = TSchemaItem;

// Tests the schema context-menu rules. SchemaItemShown decides each item from a TSchemaMenuContext
// and whether the item's command is hooked. SchemaMenuItems gives a menu's items in order, and
// SchemaItemCaption puts an object word into %obj. NewWindowArgument builds the text that opens an
// object in a new window. Many parameterised cases flip just the context flag or hook that an
// item's rule reads, so those rules are seen both shown and hidden.
struct TShownCase {
  const char* name;
  TSchemaItem item;
  TSchemaMenuContext context;
  // Create script, new window and copy columns show with this false; Rename, Exec and ExportUpdate
  // stay hidden until it is true.
  bool hooked;
  bool shown;
};

class SchemaItemShownTest : public ::testing::TestWithParam<TShownCase> {};

TEST_P(SchemaItemShownTest, AnItemShowsByItsRuleAndOnlyWithItsCommand) {
  const TShownCase& c = GetParam();
  EXPECT_EQ(SchemaItemShown(c.item, c.context, c.hooked), c.shown);
}

// The fields are set by position. By these names and the cases below, the order reads: MS SQL,
// view, column, foreign keys allowed, virtual key, autoincrement column, and a key referencing
// that column. The all-false kTable is the non-MS SQL table that the cases call MySQL.
constexpr TSchemaMenuContext kTable{};
constexpr TSchemaMenuContext kMsSqlTable{true, false, false, false, false};
constexpr TSchemaMenuContext kColumn{false, false, true, false, false};
constexpr TSchemaMenuContext kViewColumn{false, true, true, false, false};
constexpr TSchemaMenuContext kView{false, true, false, false, false};
constexpr TSchemaMenuContext kFkAllowed{false, false, false, true, false};
constexpr TSchemaMenuContext kVirtualKey{false, false, false, false, true};
constexpr TSchemaMenuContext kMsSqlVirtualKey{true, false, false, false, true};
constexpr TSchemaMenuContext kAutoinc{false, false, false, false, false, true, false};
constexpr TSchemaMenuContext kAutoincReferenced{false, false, false, false, false, true, true};

// Some rules read two flags at once. ColumnCreateScript needs the column flag set and the view
// flag clear, so kColumn shows it while kTable and kViewColumn hide it. ExportFakeConstraints
// needs both MS SQL and a virtual key. ExportInsertJoined needs the referencing key as well as the
// autoincrement column.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaItemShownTest,
    ::testing::Values(
        TShownCase{"create script always", I::CreateScriptShow, kTable, false, true},
        TShownCase{"create script copy always", I::CreateScriptCopy, kView, false, true},
        TShownCase{"recreate indexes not on MySQL", I::RecreateIndexesShow, kTable, false, false},
        TShownCase{"recreate indexes on MS SQL", I::RecreateIndexesCopy, kMsSqlTable, false, true},
        TShownCase{"new window always", I::OpenInNewWindow, kView, false, true},
        TShownCase{"copy columns always", I::CopyColumns, kTable, false, true},
        TShownCase{"column script needs a column", I::ColumnCreateScript, kTable, false, false},
        TShownCase{"column script for a table column", I::ColumnCreateScript, kColumn, false, true},
        TShownCase{"no column script for a view", I::ColumnCreateScript, kViewColumn, false, false},
        TShownCase{"group by for a view column", I::ColumnGroupBy, kViewColumn, false, true},
        TShownCase{"rename hidden without its command", I::RenameObject, kTable, false, false},
        TShownCase{"rename with its command", I::RenameObject, kTable, true, true},
        TShownCase{"create table with its command", I::CreateTable, kView, true, true},
        TShownCase{"drop column not for a view", I::ColumnDrop, kViewColumn, true, false},
        TShownCase{"duplicates for a view column", I::ColumnDuplicates, kViewColumn, true, true},
        TShownCase{"add column not for a view", I::AddColumn, kView, true, false},
        TShownCase{"primary key for a table", I::AddPrimaryKey, kTable, true, true},
        TShownCase{"constraint column needs keys allowed", I::AddColumnWithConstraint, kTable, true, false},
        TShownCase{"constraint column where keys are allowed", I::AddColumnWithConstraint, kFkAllowed, true, true},
        TShownCase{"no match only for a virtual key", I::SelectNoMatch, kTable, true, false},
        TShownCase{"no match for a virtual key", I::SelectNoMatch, kVirtualKey, true, true},
        TShownCase{"fake export only on MS SQL", I::ExportFakeConstraints, kVirtualKey, true, false},
        TShownCase{"fake export on MS SQL", I::ExportFakeConstraints, kMsSqlVirtualKey, true, true},
        TShownCase{"export insert always", I::ExportInsert, kTable, true, true},
        TShownCase{"export update always", I::ExportUpdate, kView, true, true},
        TShownCase{"export hidden without its command", I::ExportUpdate, kAutoincReferenced, false, false},
        TShownCase{"autoincrement insert needs such a column", I::ExportInsertAutoinc, kTable, true, false},
        TShownCase{"autoincrement insert with such a column", I::ExportInsertAutoinc, kAutoinc, true, true},
        TShownCase{"joined tables need a key to the column", I::ExportInsertJoined, kAutoinc, true, false},
        TShownCase{"joined tables with a key to the column", I::ExportInsertJoined, kAutoincReferenced, true, true},
        TShownCase{"exec hidden without its command", I::ExecRoutine, kTable, false, false},
        TShownCase{"exec with its command", I::ExecRoutine, kTable, true, true}),
    TCaseName());

// Submenu items are joined as "submenu > caption", so the expected list fixes both grouping and
// order. Captions still hold %obj unfilled, and the "(Ctrl + I)" hint is part of one caption's
// text.
TEST(SchemaMenusTest, TheTablesMenuListsItsItemsInOrder) {
  QStringList captions;
  for (const TSchemaMenuItem& item : SchemaMenuItems(TSchemaMenu::Tables))
    captions << (item.submenu.isEmpty() ? item.caption : item.submenu + QStringLiteral(" > ") + item.caption);
  EXPECT_EQ(captions, QStringList({QStringLiteral("Create table"), QStringLiteral("Rename %obj"), QStringLiteral("Drop %obj"),
                                   QStringLiteral("\"Select\" script > \"Select\" joined script"),
                                   QStringLiteral("\"Create %obj\" script > Show query"),
                                   QStringLiteral("\"Create %obj\" script > Copy query to clipboard"),
                                   QStringLiteral("Recreate indexes > Show query"),
                                   QStringLiteral("Recreate indexes > Copy query to clipboard  (Ctrl + I)"),
                                   QStringLiteral("Export data as > Insert into"),
                                   QStringLiteral("Export data as > Insert into (use autoincrement)"),
                                   QStringLiteral("Export data as > Insert into (with joined tables)"),
                                   QStringLiteral("Export data as > Update"),
                                   QStringLiteral("Search dependencies"), QStringLiteral("Open %obj in new window")}));
  // The foreign-key menu has exactly two items, and the functions menu ends with Search
  // dependencies.
  EXPECT_EQ(SchemaMenuItems(TSchemaMenu::FkTo).size(), 2U);
  EXPECT_EQ(SchemaMenuItems(TSchemaMenu::Functions).back().caption, QStringLiteral("Search dependencies"));
}

// %obj takes the object text, with each '&' in it doubled so a Qt menu shows it instead of reading
// it as a shortcut marker. A caption without %obj comes back unchanged.
TEST(SchemaMenusTest, CaptionsFillInTheObjectAndShowAnAmpersandLiterally) {
  EXPECT_EQ(SchemaItemCaption(QStringLiteral("Rename %obj"), QStringLiteral("view")), QStringLiteral("Rename view"));
  EXPECT_EQ(SchemaItemCaption(QStringLiteral("Column %obj"), QStringLiteral("R&D")), QStringLiteral("Column R&&D"));
  EXPECT_EQ(SchemaItemCaption(QStringLiteral("Copy columns"), QStringLiteral("table")), QStringLiteral("Copy columns"));
}

// The result is "path=", the database id, ':' and the object name as given, with its quotes,
// spaces and '&' left untouched.
TEST(SchemaMenusTest, TheNewWindowArgumentIsOneUnquotedText) {
  TDb db;
  db.id = QStringLiteral("{0A1B2C3D-0000-0000-0000-000000000001}");
  EXPECT_EQ(NewWindowArgument(db, QStringLiteral("my \"odd\" & table")),
            QStringLiteral("path={0A1B2C3D-0000-0000-0000-000000000001}:my \"odd\" & table"));
}
} // namespace
