// SPDX-License-Identifier: GPL-3.0-or-later
// The constraint dialog on a real SQLite file: a virtual key made through the grid, "Run it"
// without a complete pair, and the cell editor that opens with one click.
#include "ui/dialogs/TnewFk.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/schema/FkPairGrid.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "support/DialogSeams.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TnewFkTest : public TDialogSeamsTest {
protected:
  void SetUp() override {
    TDialogSeamsTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("fk.db")));
    RunOrFail(*db, QStringLiteral("CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)"));
    RunOrFail(*db, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER)"));
  }
  // Chooses `text` in the cell editor over (col, row).
  static void Choose(TnewFk& dialog, int col, int row, const QString& text) {
    dialog.SelectCell(col, row);
    const int index = dialog.ComboBox1->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    dialog.ComboBox1->setCurrentIndex(index);
    dialog.ChooseInEditor(index);
  }

  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
};

TEST_F(TnewFkTest, AVirtualKeyIsMadeThroughTheGridAndRunItWantsAPair) {
  TnewFk dialog;
  dialog.Prepare(*db, QStringLiteral("orders"), {QStringLiteral("id"), QStringLiteral("customer_id")},
                 {QStringLiteral("customers"), QStringLiteral("orders")}, true, false);
  bool stayedOpen = false;
  dialogs->handlers.emplace_back([&](QObject*) {
    EXPECT_FALSE(dialog.onDeletePanel->isVisibleTo(&dialog));  // a virtual key has no rule
    dialog.refTables->setCurrentIndex(0);
    dialog.refTablesChange();
    EXPECT_EQ(dialog.ColulmsRef, (QStringList{QStringLiteral("id"), QStringLiteral("name")}));
    dialog.OKBtnClick();  // no pair yet: a message, the dialog stays
    stayedOpen = dialog.result() != QDialog::Accepted && boxes->shown.size() == 1;
    Choose(dialog, kPairColumnCol, 1, QStringLiteral("customer_id"));
    Choose(dialog, kPairRefCol, 1, QStringLiteral("id"));
    EXPECT_EQ(dialog.grid->Grid()->RowCount(), 3);  // an empty row for the next pair
    dialog.OKBtnClick();
    return dialog.result();
  });
  EXPECT_TRUE(dialog.ShowWithoutAutoCreate());
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT f.`table` || '.' || r.`column` || '>' || f.ref_table || '.' || r.ref_column "
                                            "FROM _fake_fk f JOIN _fake_fk_ref r ON r._fake_fk_id = f.id")),
            QStringLiteral("orders.customer_id>customers.id"));
}
// One click on a pairing cell puts the drop-down over that cell with its list open.
TEST_F(TnewFkTest, OneClickOpensTheCellEditorsList) {
  TnewFk dialog;
  dialog.Prepare(*db, QStringLiteral("orders"), {QStringLiteral("id"), QStringLiteral("customer_id")}, {QStringLiteral("customers")}, true, false);
  dialogs->handlers.emplace_back([&](QObject*) {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();  // the editor's placing after the first showing
    TStringGridView& view = *dialog.grid;
    // Shown, the editor is over the first cell already, its list still closed.
    EXPECT_TRUE(dialog.ComboBox1->isVisible());
    EXPECT_EQ(dialog.ComboBox1->geometry().topLeft(), view.CellRect(kPairColumnCol, 1).topLeft());
    EXPECT_FALSE(dialog.ComboBox1->view()->isVisible());
    const QRect cell = view.CellRect(kPairRefCol, 1);
    EXPECT_FALSE(cell.isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.grid->Grid()->Col(), kPairRefCol);
    EXPECT_EQ(dialog.ComboBox1->geometry().topLeft(), cell.topLeft());
    EXPECT_TRUE(dialog.ComboBox1->view()->isVisible());  // the list, not only the box
    EXPECT_EQ(dialog.ComboBox1->count(), 3);             // an empty choice and the columns of customers
    dialog.ComboBox1->hidePopup();
    return 0;
  });
  EXPECT_FALSE(dialog.ShowWithoutAutoCreate());
}
} // namespace
