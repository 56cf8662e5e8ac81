// The constraint dialog on a real SQLite file: a virtual key made through the grid, and
// "Run it" without a complete pair.
#include "ui/dialogs/TnewFk.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "catalog/schema/FkPairGrid.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class TnewFkTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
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
  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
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
} // namespace
