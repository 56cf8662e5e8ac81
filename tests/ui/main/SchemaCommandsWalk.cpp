// SPDX-License-Identifier: GPL-3.0-or-later
#include "SchemaCommandsWalk.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "ui/dialogs/TnewColumn.h"
#include "ui/dialogs/TnewIndex.h"
#include "ui/main/TMain.h"
#include "ui/main/TSchemaCommands.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Collects column 1 of every data row, starting at row 1 so the header row 0 is left out and
// skipping empty cells; a grid with the header, "id" and an empty row gives {"id"}.
QStringList Column1(const TStringGrid& grid) {
  QStringList names;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (!grid.Cell(1, r).isEmpty()) names << grid.Cell(1, r);
  return names;
}

// Reads column 1 of the tables page grid from row 1 on, keeping empty cells, unlike Column1.
QStringList Tables(TMain& main) {
  QStringList names;
  const TStringGrid& grid = main.TablesPage()->Grid();
  for (int r = 1; r < grid.RowCount(); ++r) names << grid.Cell(1, r);
  return names;
}

// Makes the first data row whose column 1 equals `name` current; when no row matches it records a
// non-fatal failure and returns, so the walk goes on with the row that was already current.
void SelectRow(TStringGrid& grid, const QString& name) {
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.Cell(1, r) == name) {
      grid.SetCurrent(1, r);
      return;
    }
  ADD_FAILURE() << "no row " << name.toStdString();
}
} // namespace

void WalkSchemaCommands(TMain& main, TScriptedDialogs& dialogs, const QString& name) {
  TSchemaCommands& commands = main.SchemaCommands();
  TTablePages* pages = main.TablesPage()->Pages();
  const QString renamed = name + QStringLiteral("_2");
  const QString column = name + QStringLiteral(" col");

  // The answer is queued before the command runs, so the scripted seam already holds it when
  // CreateTable asks for a name.
  dialogs.inputs.emplace_back(name);
  commands.CreateTable();
  ASSERT_TRUE(Tables(main).contains(name));
  ASSERT_NE(main.GetSelectedTable(), nullptr);
  EXPECT_EQ(main.GetSelectedTable()->Name, name);

  // A second queued answer supplies the new name that RenameTable asks for.
  dialogs.inputs.emplace_back(renamed);
  commands.RenameTable();
  EXPECT_FALSE(Tables(main).contains(name));
  ASSERT_TRUE(Tables(main).contains(renamed));
  ASSERT_EQ(main.GetSelectedTable()->Name, renamed);

  // Answers 0 to any dialog that is not a TnewColumn and 1 once the column name has been typed in.
  dialogs.handlers.emplace_back([&](QObject* dialog) {
    auto* d = qobject_cast<TnewColumn*>(dialog);
    if (!d) return 0;
    d->edtName->setText(column);
    return 1;
  });
  commands.AddColumn();
  ASSERT_EQ(main.GetSelectedTable()->Name, renamed);
  // The new table already holds an `id` column, so after one AddColumn the grid lists exactly `id`
  // and then the added column.
  EXPECT_EQ(Column1(pages->ColumnsGrid()), (QStringList{QStringLiteral("id"), column}));

  dialogs.handlers.emplace_back([&](QObject* dialog) {
    auto* d = qobject_cast<TnewIndex*>(dialog);
    if (!d) return 0;
    for (int i = 0; i < d->columns->count(); ++i)
      if (d->columns->item(i)->text() == column) d->columns->item(i)->setCheckState(Qt::Checked);
    // Answers 1 only when the add button is enabled after the checks; if no list item matched the
    // column, the index is not added and the assertion below fails.
    return d->btnAddIndex->isEnabled() ? 1 : 0;
  });
  commands.AddIndex();
  EXPECT_EQ(pages->currentWidget(), pages->IndexesPage());
  // The index name is generated, so this keeps the last listed name that starts with "index_".
  QString added;
  for (const QString& index : Column1(pages->IndexesGrid()))
    if (index.startsWith(QLatin1String("index_"))) added = index;
  ASSERT_FALSE(added.isEmpty()) << Column1(pages->IndexesGrid()).join(QLatin1Char(',')).toStdString();

  SelectRow(pages->IndexesGrid(), added);
  commands.DropIndex();
  EXPECT_FALSE(Column1(pages->IndexesGrid()).contains(added));

  SelectRow(pages->ColumnsGrid(), column);
  commands.DropColumn();
  // Dropping the added column leaves only `id` in the grid.
  EXPECT_EQ(Column1(pages->ColumnsGrid()), QStringList{QStringLiteral("id")});

  commands.DropTable();
  EXPECT_FALSE(Tables(main).contains(renamed));
}
