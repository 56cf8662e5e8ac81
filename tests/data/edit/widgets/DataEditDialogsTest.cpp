// SPDX-License-Identifier: GPL-3.0-or-later
// The data-side dialogs answered through the scripted dialog seam.
#include "data/widgets/DataEditDialogs.h"
#include "data/widgets/TInputMemoBox.h"
#include "data/widgets/TdataForm.h"
#include "data/widgets/Tgotof.h"
#include "data/widgets/TinsertRec.h"
#include "data/widgets/TopenUrl.h"

#include "data/DataCommands.h"
#include "data/edit/DataEditUi.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Each test installs scripted dialogs, whose queued handlers run in place of the modal loop and
// whose return values become the dialog results, along with scripted message boxes. TearDown
// resets the shared data-edit UI and clears the command handler, so nothing installed by one test
// reaches the next.
class DataEditDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto scripted = std::make_unique<TScriptedDialogs>();
    // The pointer is taken before the unique_ptr is moved, because Platform owns the object
    // afterwards; tests queue their handlers through it.
    dialogs = scripted.get();
    Platform().setDialogs(std::move(scripted));
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
  }
  void TearDown() override {
    ResetDataEditUi();
    SetDataCommandHandler({});
  }
  TScriptedDialogs* dialogs = nullptr;
};

TEST_F(DataEditDialogsTest, TextModeShowsCaptionPromptAndSavesTheText) {
  TInputMemoBox box;
  // The handler runs while the dialog would be modal. It checks the widgets in their shown state,
  // edits them as a user would, and its return value is the dialog's result.
  dialogs->handlers.emplace_back([&box](QObject* dialog) {
    EXPECT_EQ(dialog, &box);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("price"));
    EXPECT_EQ(box.LblCaption->text(), QStringLiteral("Change value to:"));
    EXPECT_FALSE(box.Memo->isHidden());
    EXPECT_TRUE(box.ComboBox1->isHidden());
    EXPECT_TRUE(box.RadioGroup1->isHidden());
    EXPECT_EQ(box.Memo->toPlainText(), QStringLiteral("old"));
    // The old value comes fully selected, so the first keystroke replaces it.
    EXPECT_EQ(box.Memo->textCursor().selectedText(), QStringLiteral("old"));
    box.Memo->setPlainText(QStringLiteral("new\nline"));
    return int(QDialog::Accepted);
  });
  QString value = QStringLiteral("old");
  EXPECT_TRUE(box.InputMemoQuery(QStringLiteral("price"), QStringLiteral("Change value to:"), value));
  EXPECT_EQ(value, QStringLiteral("new\nline"));
  // When the dialog is rejected, InputMemoBox returns the default it was given, not the memo's
  // text.
  dialogs->handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  EXPECT_EQ(box.InputMemoBox(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("default")), QStringLiteral("default"));
}

TEST_F(DataEditDialogsTest, EnterSavesAndAltEnterAddsALine) {
  TInputMemoBox box;
  box.Memo->setPlainText(QStringLiteral("ab"));
  box.Memo->moveCursor(QTextCursor::End);
  // The result is set to Rejected first, so that a change to Accepted can only come from the key
  // presses that follow.
  box.setResult(QDialog::Rejected);
  // Alt+Return inserts a newline and leaves the result as it was.
  QTest::keyClick(box.Memo, Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(box.Memo->toPlainText(), QStringLiteral("ab\n"));
  EXPECT_EQ(box.result(), QDialog::Rejected);
  // Plain Return accepts the dialog without adding a line.
  QTest::keyClick(box.Memo, Qt::Key_Return);
  EXPECT_EQ(box.result(), QDialog::Accepted);
  EXPECT_EQ(box.Memo->toPlainText(), QStringLiteral("ab\n"));
}

TEST_F(DataEditDialogsTest, ChoiceModePreselectsAndWritesZeroOneOrNull) {
  TInputMemoBox box;
  struct TCase {
    const char* value;
    int preselected;
    int chosen;
    QString written;
  };
  // Each case gives the incoming value, the radio index the dialog preselects, the index the user
  // picks and the value written back. "TRUE" and "1" both preselect 1, "false" preselects 0 and
  // the fourth value preselects 2. Picking 0 writes "0", picking 1 writes "1" and picking 2 writes
  // the null marker.
  for (const TCase& c : {TCase{"TRUE", 1, 0, QStringLiteral("0")}, TCase{"false", 0, 1, QStringLiteral("1")},
                         TCase{"1", 1, 2, nullV}, TCase{"\u00B4n'u\u02C7l\u02C7l\u00B4", 2, 2, nullV}}) {
    // One handler is queued per case, so each query uses exactly its own handler; the case is
    // captured by value.
    dialogs->handlers.emplace_back([&box, c](QObject*) {
      EXPECT_EQ(box.RadioIndex(), c.preselected) << c.value;
      EXPECT_FALSE(box.RadioGroup1->isHidden());
      EXPECT_TRUE(box.Memo->isHidden());
      box.SetRadioIndex(c.chosen);
      return int(QDialog::Accepted);
    });
    QString value = QString::fromUtf8(c.value);
    ASSERT_TRUE(box.InputCheckBoxQuery(QStringLiteral("flag"), QStringLiteral("Change value to:"), nullV, value));
    EXPECT_EQ(value, c.written) << c.value;
  }
}

TEST_F(DataEditDialogsTest, SelectModeReturnsTheIndexAndHidesTheDropDownAfterwards) {
  TInputMemoBox box;
  dialogs->handlers.emplace_back([&box](QObject*) {
    // The index passed in is 7, which is outside the three items, so the combo starts on the first
    // one.
    EXPECT_EQ(box.ComboBox1->currentIndex(), 0);  // out of range: the first item
    EXPECT_FALSE(box.ComboBox1->isHidden());
    box.ComboBox1->setCurrentIndex(2);
    return int(QDialog::Accepted);
  });
  int index = 7;
  EXPECT_TRUE(box.InputSelectQuery(QStringLiteral("c"), QStringLiteral("Select value:"), index,
                                   {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  EXPECT_EQ(index, 2);
  // Once the query returns, the drop-down is hidden again.
  EXPECT_TRUE(box.ComboBox1->isHidden());
}

TEST_F(DataEditDialogsTest, RecordEditorLeavesOutNullsAndTypedValues) {
  TinsertRec editor;
  // Each row gives a column name, its starting value, a flag and the items offered in its box. Two
  // rows start flagged and two do not.
  QList<TInsertRow> rows = {{QStringLiteral("id"), nullV, false, {}},
                            {QStringLiteral("name"), QStringLiteral("preset"), true, {QStringLiteral("x"), QStringLiteral("preset")}},
                            {QStringLiteral("note"), QString(), false, {}},
                            {QStringLiteral("qty"), QStringLiteral("3"), true, {}}};
  dialogs->handlers.emplace_back([&editor](QObject*) {
    // A null starting value shows as the empty item, not as the null item.
    EXPECT_EQ(editor.ValueBox(0)->currentText(), TinsertRec::emptyItem);
    EXPECT_EQ(editor.ValueBox(1)->currentText(), QStringLiteral("preset"));
    // The empty and null items come ahead of the given items, and "preset" appears once although
    // it is both the starting value and one of the items.
    EXPECT_EQ(editor.ValueBox(1)->count(), 4);  // <empty>, <null>, preset, x
    editor.ValueBox(2)->setCurrentText(TinsertRec::nullItem);
    editor.ValueBox(3)->setCurrentText(TinsertRec::emptyItem);
    editor.ValueBox(0)->setCurrentText(QStringLiteral("9"));
    // Down in a value box moves to the next grid row instead of stepping through the box's items.
    QTest::keyClick(editor.ValueBox(1)->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(editor.grid->currentRow(), 2);
    EXPECT_EQ(editor.ValueBox(1)->currentText(), QStringLiteral("preset"));  // the value stays
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(editor.Edit(QStringLiteral("t"), rows));
  // Typing a value includes a row. Choosing the null item includes it with the null marker.
  // Choosing the empty item leaves a row out even though it started included.
  EXPECT_TRUE(rows[0].included);
  EXPECT_EQ(rows[0].value, QStringLiteral("9"));
  EXPECT_TRUE(rows[2].included);
  EXPECT_EQ(rows[2].value, nullV);
  EXPECT_FALSE(rows[3].included);
}

TEST_F(DataEditDialogsTest, ColumnFinderFiltersAndEnablesOkOnlyWithAChoice) {
  Tgotof finder;
  // OK starts disabled. The filter ignores letter case, so "NAM" leaves "name (full name)" and
  // "nickname" shown and enables OK. Down from the search box then moves on to "nickname", which
  // becomes the result.
  dialogs->handlers.emplace_back([&finder](QObject*) {
    EXPECT_FALSE(finder.btnOk->isEnabled());
    finder.edSearch->setText(QStringLiteral("NAM"));
    int shown = 0;
    for (int i = 0; i < finder.list->count(); ++i) shown += finder.list->item(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(finder.btnOk->isEnabled());
    QTest::keyClick(finder.edSearch, Qt::Key_Down);
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(finder.Choose({QStringLiteral("id"), QStringLiteral("name (full name)"), QStringLiteral("nickname")}),
            QStringLiteral("nickname"));
}

TEST_F(DataEditDialogsTest, AddressOpenerOpensOnTheClockAndPauses) {
  // The clock and the desktop are scripted, so each Step sees only the time the test has advanced,
  // and the opened addresses are recorded instead of launched.
  auto clock = std::make_unique<TScriptedClock>();
  TScriptedClock* time = clock.get();
  Platform().setClock(std::move(clock));
  auto desktop = std::make_unique<TScriptedDesktop>();
  TScriptedDesktop* opened = desktop.get();
  Platform().setDesktop(std::move(desktop));
  TopenUrl window;
  dialogs->handlers.emplace_back([&](QObject*) {
    // The first step opens the first address at once; 2999 ms later, one short of the 3000 ms
    // interval used here, nothing more opens.
    window.Step();
    EXPECT_EQ(opened->opened, QStringList{QStringLiteral("a")});
    time->advanceMs(2999);
    window.Step();
    EXPECT_EQ(opened->opened.size(), 1);
    // While paused, no address opens however much time passes, and the button reads Continue.
    window.PauseClick();
    EXPECT_EQ(window.btnPause->text(), QStringLiteral("Continue"));
    time->advanceMs(10000);
    window.Step();
    EXPECT_EQ(opened->opened.size(), 1);
    window.PauseClick();
    // After Continue, another 3000 ms opens the second address and the progress shows two done.
    time->advanceMs(3000);
    window.Step();
    EXPECT_EQ(opened->opened.size(), 2);
    EXPECT_EQ(window.progress->value(), 2);
    time->advanceMs(3000);
    window.Step();
    EXPECT_EQ(opened->opened, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The handler returns the window's own result, which is Accepted once the last address has
    // opened.
    return window.result();
  });
  window.Run({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  EXPECT_EQ(window.result(), QDialog::Accepted);
  // These pin the two ends of the speed range: speed 1 gives 1000 ms, and the top speed gives
  // maxSpeed times 3000 ms.
  EXPECT_EQ(TUrlOpenRun::IntervalMs(1), 1000);
  EXPECT_EQ(TUrlOpenRun::IntervalMs(TUrlOpenRun::maxSpeed), TUrlOpenRun::maxSpeed * 3000);
}

TEST_F(DataEditDialogsTest, DetachedWindowTakesThePanelAndGivesItBack) {
  QWidget page;
  // The panel sits between two labels in a layout, so the test can check that it returns to the
  // same place.
  auto* layout = new QVBoxLayout(&page);
  auto* top = new QLabel(QStringLiteral("top"), &page);
  auto* panel = new QWidget(&page);
  auto* bottom = new QLabel(QStringLiteral("bottom"), &page);
  layout->addWidget(top);
  layout->addWidget(panel);
  layout->addWidget(bottom);
  TdataForm form;
  // While the form is shown, it has reparented the panel, carries the given title and is
  // maximized.
  dialogs->handlers.emplace_back([&](QObject* dialog) {
    EXPECT_EQ(dialog, &form);
    EXPECT_EQ(panel->parentWidget(), &form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("items"));
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    return int(QDialog::Rejected);
  });
  form.ShowPanel(panel, QStringLiteral("items"));
  // After the form closes, the panel is back in the page at layout index 1, between the labels,
  // and the form no longer holds it.
  EXPECT_EQ(panel->parentWidget(), &page);
  EXPECT_EQ(layout->indexOf(panel), 1);
  EXPECT_FALSE(form.HoldsPanel());
}

TEST_F(DataEditDialogsTest, InstalledHooksUseTheSharedValueEditor) {
  // Installing the hooks routes DataEditUi's text editing through a TInputMemoBox. The handler
  // checks the type of the dialog and types the answer into it.
  InstallDataEditDialogs();
  dialogs->handlers.emplace_back([](QObject* dialog) {
    auto* box = qobject_cast<TInputMemoBox*>(dialog);
    EXPECT_NE(box, nullptr);
    if (box != nullptr) box->Memo->setPlainText(QStringLiteral("typed"));
    return int(QDialog::Accepted);
  });
  QString value;
  EXPECT_TRUE(DataEditUi().editText(QStringLiteral("c"), QStringLiteral("Change value to:"), value));
  EXPECT_EQ(value, QStringLiteral("typed"));
  // The scripted dialogs record a name for each dialog they show; exactly one memo box was shown.
  EXPECT_EQ(dialogs->dialogsShown, QStringList{QStringLiteral("InputMemoBox")});
}
} // namespace
