// SPDX-License-Identifier: GPL-3.0-or-later
// The schema editing commands on a PostgreSQL schema: the walk every engine takes, and a
// column change under a foreign key that keeps the rows and the key, with the window
// showing the new type.
#include "SchemaCommandsWalk.h"
#include "ui/main/DemoShopWindow.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QLineEdit>

namespace {
// Reaches the scripted dialogs through the platform; dynamic_cast on a reference throws
// std::bad_cast if the platform has other dialogs installed.
TScriptedDialogs& PgDialogs() { return dynamic_cast<TScriptedDialogs&>(Platform().dialogs()); }

class SchemaCommandsPostgresTest : public TLiveSchemaSeamsTest {};

TEST_F(SchemaCommandsPostgresTest, WalkWithPlainAndOddNames) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  RunOrFail(*fresh.record, QStringLiteral("CREATE TABLE keep (id integer PRIMARY KEY)"));
  TMain main;
  // The record is added to the connection list and opened by the click on the databases grid.
  main.ConnectionList().AddConnection(PostgresRecord(server, fresh.name));
  main.DatabasesGridClick();
  WalkSchemaCommands(main, PgDialogs(), QStringLiteral("gadgets"));
  // The second walk uses a name with a double quote, a bracket and a single quote, so every
  // statement in the walk has to quote it.
  WalkSchemaCommands(main, PgDialogs(), QStringLiteral("we\"ird]na'me"));
  // unexpected stays 0 only if no dialog came up that the walks had not scripted.
  EXPECT_EQ(PgDialogs().unexpected, 0);
}

TEST_F(SchemaCommandsPostgresTest, AColumnChangeUnderAKeyKeepsRowsAndKeyAndTheWindowShowsTheNewType) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  // child.parent_id refers to parent.id through a named key, and child row 10 points at parent 2.
  for (const char* statement : {"CREATE TABLE parent (id integer PRIMARY KEY, name text)",
                                "CREATE TABLE child (id integer PRIMARY KEY, parent_id integer CONSTRAINT child_parent_fk REFERENCES parent (id))",
                                "INSERT INTO parent VALUES (1, 'a'), (2, 'b')", "INSERT INTO child VALUES (10, 2)"})
    RunOrFail(*fresh.record, QString::fromLatin1(statement));
  TMain main;
  main.ConnectionList().AddConnection(PostgresRecord(server, fresh.name));
  main.DatabasesGridClick();
  main.SelectTable(QStringLiteral("parent"));
  // The handler returns 0 for any dialog that isn't the column dialog; for the column dialog it
  // sets the type to bigint and returns 1.
  PgDialogs().handlers.emplace_back([](QObject* dialog) {
    auto* d = qobject_cast<TnewColumn*>(dialog);
    if (!d) return 0;
    d->edtType->setText(QStringLiteral("bigint"));
    return 1;
  });
  main.SchemaCommands().EditColumn(QStringLiteral("id"));
  // The change to the key column is confirmed once.
  EXPECT_EQ(questions, QStringList{QStringLiteral("Change column")});
  // The referencing column child.parent_id follows parent.id to bigint, while child.id keeps
  // integer.
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT table_name || '.' || column_name || ' ' || data_type FROM information_schema.columns "
                                                      "WHERE table_schema = current_schema() AND column_name IN ('id', 'parent_id') ORDER BY 1")),
            QStringLiteral("child.id integer|child.parent_id bigint|parent.id bigint"));
  // The rows and the join between them survive: child 10 still points at parent b.
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT c.id || '>' || p.name FROM child c JOIN parent p ON p.id = c.parent_id")),
            QStringLiteral("10>b"));
  // The key keeps its name.
  EXPECT_EQ(FirstColumn(*fresh.record, QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'f'")), QStringLiteral("child_parent_fk"));
  ASSERT_NE(main.GetSelectedTable(), nullptr);
  EXPECT_EQ(main.GetSelectedTable()->Name, QStringLiteral("parent"));
  const TStringGrid& columns = main.TablesPage()->Pages()->ColumnsGrid();
  QString shown;
  // Finds the row for id in the columns grid and reads its type from column 2.
  for (int r = 1; r < columns.RowCount(); ++r)
    if (columns.Cell(1, r) == QLatin1String("id")) shown = columns.Cell(2, r);
  EXPECT_EQ(shown, QStringLiteral("bigint")) << "the columns are read again";
  // The change shows no message box.
  EXPECT_EQ(boxes->shown.size(), 0);
}
} // namespace
