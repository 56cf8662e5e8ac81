// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "Conditional formatting", driven through the scripted dialog seam.
#include "data/widgets/TFormatDialog.h"

#include "catalog/TTable.h"
#include "data/FormatFile.h"
#include "data/TFormat.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const QString kDbId = QStringLiteral("{DB}");
const QChar kSep(0x0008);

// Installs scripted dialogs so that Edit's modal show runs the queued handler instead of waiting
// for a user. The table starts with two rules, red on qty and blue on state.
class TFormatDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto scripted = std::make_unique<TScriptedDialogs>();
    dialogs = scripted.get();
    Platform().setDialogs(std::move(scripted));
    table.formatList.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("qty"), QStringLiteral(">"), QStringLiteral("5")));
    table.formatList.push_back(std::make_unique<TFormat>(clBlue, QStringLiteral("state"), QStringLiteral("="), QStringLiteral("x")));
  }
  // Queues what the user does in the dialog; the dialog seen is kept in `seen`.
  void Queue(const std::function<void(TFormatDialog&)>& steps) {
    // Returns 0 without acting when the shown object is not a format dialog.
    dialogs->handlers.emplace_back([this, steps](QObject* object) {
      auto* dialog = qobject_cast<TFormatDialog*>(object);
      if (dialog == nullptr) return 0;
      seen = dialog;
      steps(*dialog);
      return dialog->result();
    });
  }

  TScriptedDialogs* dialogs = nullptr;
  // The format file's path is derived from this table and from kDbId through GetFormatFile.
  TTable table{1, QString(), 0, 0, QString(), QStringLiteral("orders")};
  TFormatDialog* seen = nullptr;
};

TEST_F(TFormatDialogTest, StartsWithTheRulesAndTheChoicesAtTheirDefaults) {
  TFormatDialog dialog;
  Queue([](TFormatDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Conditional formatting"));
    // Each rule is listed as colour name, column, condition and value, separated by \b.
    EXPECT_EQ(d.Lines(), (QStringList{QStringLiteral("clRed\bqty\b>\b5"), QStringLiteral("clBlue\bstate\b=\bx")}));
    EXPECT_FALSE(d.panelAdd->isVisibleTo(&d));
    // The column box is filled from the names passed to Edit, and starts at the first of them.
    EXPECT_EQ(d.cbColumn->currentText(), QStringLiteral("id"));
    EXPECT_EQ(d.cbColumn->count(), 3);
    EXPECT_EQ(d.cbCondition->currentText(), QStringLiteral("="));
    EXPECT_EQ(d.edValue->text(), QString());
    EXPECT_EQ(d.cbColor->currentText(), QStringLiteral("Money Green"));
    d.btnCancel->click();
  });
  // Edit returns false when the dialog is cancelled. dialogsShown records the dialog by its name.
  EXPECT_FALSE(dialog.Edit(table, {"id", "qty", "state"}, kDbId));
  EXPECT_EQ(seen, &dialog);
  EXPECT_EQ(dialogs->dialogsShown, QStringList{QStringLiteral("FormatDialog")});
}

TEST_F(TFormatDialogTest, AddDeleteAndSaveRewriteTheRulesAndTheFile) {
  TFormatDialog dialog;
  Queue([](TFormatDialog& d) {
    // The sequence is: add a rule on state (index 2) with contains/open and the default colour
    // Money Green; open the panel again and cancel, so nothing is added; double-click to delete
    // the red rule on qty; then save.
    d.btnAddNewCondition->click();
    EXPECT_TRUE(d.panelAdd->isVisibleTo(&d));
    d.cbColumn->setCurrentIndex(2);
    d.cbCondition->setCurrentText(QStringLiteral("contains"));
    d.edValue->setText(QStringLiteral("open"));
    d.btnAdd->click();
    EXPECT_FALSE(d.panelAdd->isVisibleTo(&d));
    d.btnAddNewCondition->click();
    d.edValue->setText(QStringLiteral("never added"));
    d.btnAddCancel->click();
    emit d.ListBox->itemDoubleClicked(d.ListBox->item(0));  // deletes the first rule
    d.btnSave->click();
  });
  ASSERT_TRUE(dialog.Edit(table, {"id", "qty", "state"}, kDbId));
  ASSERT_EQ(table.formatList.size(), 2u);
  const auto& added = static_cast<const TFormat&>(*table.formatList.at(1));
  EXPECT_EQ(added.color, clMoneyGreen);
  EXPECT_EQ(added.column, QStringLiteral("state"));
  EXPECT_EQ(added.condition, QStringLiteral("contains"));
  EXPECT_EQ(added.value, QStringLiteral("open"));
  QFile file(GetFormatFile(table, kDbId));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds one rule per line, each ending in CRLF. "contains" is a separate literal,
  // because \x08c would otherwise be read as one hex escape.
  EXPECT_EQ(file.readAll(), QByteArray("clBlue\x08state\x08=\x08x\r\nclMoneyGreen\x08state\x08" "contains\x08open\r\n"));
}

TEST_F(TFormatDialogTest, CancelKeepsTheRulesAndWritesNothing) {
  TFormatDialog dialog;
  Queue([](TFormatDialog& d) {
    emit d.ListBox->itemDoubleClicked(d.ListBox->item(0));
    d.btnCancel->click();
  });
  // A deletion followed by Cancel leaves both rules in place, and no format file is written.
  EXPECT_FALSE(dialog.Edit(table, {"qty"}, kDbId));
  EXPECT_EQ(table.formatList.size(), 2u);
  EXPECT_FALSE(QFile::exists(GetFormatFile(table, kDbId)));
}
} // namespace
