// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TsqlMemo2.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "query/SearchHistory.h"
#include "query/SqlEditorText.h"
#include "query/widgets/TSqlHighlighter.h"
#include "query/widgets/TTextSearchDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Every test swaps in a scripted desktop, which counts beeps, and a scripted clipboard. The editor
// is shown at 700 by 300 so that key events, visibility checks and geometry work on a real
// on-screen widget.
class TsqlMemo2Test : public ::testing::Test {
protected:
  void SetUp() override {
    auto desktop = std::make_unique<TScriptedDesktop>();
    beeps = desktop.get();
    Platform().setDesktop(std::move(desktop));
    auto clipboard = std::make_unique<TScriptedClipboard>();
    clip = clipboard.get();
    Platform().setClipboard(std::move(clipboard));
    editor.resize(700, 300);
    editor.show();
  }

  // The selection as (line, index) pairs.
  std::array<int, 4> Selection() {
    // getSelection fills the start line, start index, end line and end index in that order.
    std::array<int, 4> s{};
    editor.getSelection(&s[0], &s[1], &s[2], &s[3]);
    return s;
  }

  // The caret as (line, index).
  std::array<int, 2> Caret() {
    std::array<int, 2> c{};
    editor.getCursorPosition(&c[0], &c[1]);
    return c;
  }

  // The second argument turns completion on; the editor made with false has no completion object
  // at all.
  TsqlMemo2 editor{nullptr, true};
  TScriptedDesktop* beeps = nullptr;
  TScriptedClipboard* clip = nullptr;
};

// markersAtLine returns a mask with bit n set for marker n, so this bit tests marker 20, the one
// the search colouring uses.
constexpr unsigned kSearchMarkerBit = 1u << 20;

// Typing "se" opens the list by itself, holding the keyword SELECT and the table "sessions", while
// "users" does not match. Escape closes the list and Ctrl+Space reopens it for the current word
// "se". Down moves from SELECT to "sessions", and Return puts that in place of "se".
TEST_F(TsqlMemo2Test, TypingOffersKeywordsAndTablesAndCtrlSpaceCompletes) {
  editor.SetCompletionTables({"sessions", "users"});
  QTest::keyClicks(&editor, "SELECT * FROM se");
  EXPECT_EQ(editor.text(), "SELECT * FROM se");
  ASSERT_TRUE(editor.IsCompletionOpen());
  EXPECT_EQ(editor.CompletionShown(), (QStringList{"SELECT", "sessions"}));

  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_FALSE(editor.IsCompletionOpen());
  QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(editor.IsCompletionOpen());
  EXPECT_EQ(editor.GetCurrentWord(), "se");
  QTest::keyClick(&editor, Qt::Key_Down);
  QTest::keyClick(&editor, Qt::Key_Return);
  EXPECT_FALSE(editor.IsCompletionOpen());
  EXPECT_EQ(editor.text(), "SELECT * FROM sessions");
}

// The tooltip shows "name - description". Right after "o.", Ctrl+Space opens nothing; once "ord"
// follows, both the selected table's column "order_id" and the table "orders" are offered.
TEST_F(TsqlMemo2Test, CompletionOffersTheSelectedTablesColumnsButNothingAfterAPeriod) {
  editor.SetCompletionTables({"orders"});
  editor.SetSelectedTable("orders", {"order_id", "amount"}, "Customer orders");
  EXPECT_EQ(editor.toolTip(), "orders - Customer orders");
  QTest::keyClicks(&editor, "o.");
  QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_FALSE(editor.IsCompletionOpen());
  QTest::keyClicks(&editor, "ord");
  ASSERT_TRUE(editor.IsCompletionOpen());
  EXPECT_EQ(editor.CompletionShown(), (QStringList{"order_id", "orders"}));

  // An empty table name clears the tooltip and the columns, even though a column list is passed.
  editor.SetSelectedTable(QString(), {"order_id"});
  EXPECT_EQ(editor.toolTip(), "");
  EXPECT_TRUE(editor.completion()->Columns().isEmpty());
}

TEST_F(TsqlMemo2Test, AnEditorWithoutCompletionOffersNothing) {
  // With completion off, completion() is null and Ctrl+Space neither opens a list nor adds to the
  // text.
  TsqlMemo2 question(nullptr, false);
  question.SetCompletionTables({"sessions"});
  QTest::keyClicks(&question, "se");
  QTest::keyClick(&question, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(question.completion(), nullptr);
  EXPECT_FALSE(question.IsCompletionOpen());
  EXPECT_EQ(question.text(), "se");
}

// F5 before setExecuteButton does nothing. After that, F5, F9, Ctrl+E and Ctrl+S each click the
// button once (1 + 3 = 4), and none of them types into the text.
TEST_F(TsqlMemo2Test, RunKeysPressTheExecuteButton) {
  QPushButton execute("execute");
  QSignalSpy clicked(&execute, &QPushButton::clicked);
  QTest::keyClick(&editor, Qt::Key_F5);  // no button yet: nothing happens
  editor.setExecuteButton(&execute);
  QTest::keyClicks(&editor, "SELECT 1");
  QTest::keyClick(&editor, Qt::Key_F5);
  EXPECT_EQ(clicked.count(), 1);
  QTest::keyClick(&editor, Qt::Key_F9);
  QTest::keyClick(&editor, Qt::Key_E, Qt::ControlModifier);
  QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(clicked.count(), 4);
  EXPECT_EQ(editor.text(), "SELECT 1");

  // A held key runs once, when it is let go.
  QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
  // The last constructor argument marks the release as an autorepeat, which is ignored, so the
  // count stays at 4.
  QApplication::sendEvent(&editor, &repeated);
  EXPECT_EQ(clicked.count(), 4);
}

// Once the button is deleted, getExecuteButton reports nullptr, so F5 has no button left to press.
TEST_F(TsqlMemo2Test, RunKeysAfterTheButtonIsGoneDoNothing) {
  auto execute = std::make_unique<QPushButton>("execute");
  editor.setExecuteButton(execute.get());
  execute.reset();
  QTest::keyClick(&editor, Qt::Key_F5);
  EXPECT_EQ(editor.getExecuteButton(), nullptr);
}

TEST_F(TsqlMemo2Test, AssigneKeepsTabsAndKeepsCrLfLines) {
  // The bare LF becomes CR LF and the tab stays.
  editor.Assigne("SELECT\ta\nFROM t");
  EXPECT_EQ(editor.text(), "SELECT\ta\r\nFROM t");
  editor.Add("WHERE 1 = 1");
  EXPECT_EQ(editor.text(), "SELECT\ta\r\nFROM t\r\nWHERE 1 = 1");
  // Index 11 is the end of "WHERE 1 = 1", so Return there adds a CR LF at the end of the text.
  editor.setCursorPosition(2, 11);
  QTest::keyClick(&editor, Qt::Key_Return);
  EXPECT_EQ(editor.text(), "SELECT\ta\r\nFROM t\r\nWHERE 1 = 1\r\n");
}

TEST_F(TsqlMemo2Test, AddStartsANewLineOnlyWhereNoneIsOpen) {
  // An empty editor gets no leading break, and the LF inside "b\nc" becomes CR LF.
  editor.Add("a");  // an empty editor needs no break
  editor.Add("b\nc");
  EXPECT_EQ(editor.text(), "a\r\nb\r\nc");
  // "x\n" is stored as "x\r\n", which already ends in a break, so "y" follows with no added break.
  editor.Assigne("x\n");
  editor.Add("y");
  EXPECT_EQ(editor.text(), "x\r\ny");
  // A trailing lone CR also counts as an open line: "q" follows it directly and the CR is kept as
  // it is.
  editor.setText("p\r");
  editor.Add("q");
  EXPECT_EQ(editor.text(), "p\rq");
}

TEST_F(TsqlMemo2Test, TenThousandAddedLinesAreAllThereInOrder) {
  QString expected;
  editor.Assigne(QString());
  for (int i = 0; i < 10000; ++i) {
    const QString line = QStringLiteral("INSERT INTO t VALUES (%1);").arg(i);
    editor.Add(line);
    expected += (i ? QStringLiteral("\r\n") : QString()) + line;
  }
  EXPECT_EQ(editor.lines(), 10000);
  EXPECT_EQ(editor.text(), expected);
}

// Each repetition ends in "\n", so N repetitions give N + 1 lines, the last one empty. With
// kWrapLineLimit - 1 repetitions, kWrapLineLimit lines, wrapping stays on. With kWrapLineLimit + 1
// repetitions, kWrapLineLimit + 2 lines, it is off. wantedWrapMode keeps WrapWord so that a short
// text brings it back.
TEST_F(TsqlMemo2Test, ALongTextIsShownUnwrappedAndAShortOneWrapsAgain) {
  editor.setWrapMode(QsciScintilla::WrapWord);
  EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapWord);
  const QString line = QStringLiteral("INSERT INTO t VALUES (1);\n");
  editor.Assigne(line.repeated(TsqlMemo2::kWrapLineLimit - 1));
  EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapWord);
  editor.Assigne(line.repeated(TsqlMemo2::kWrapLineLimit + 1));
  EXPECT_EQ(editor.lines(), TsqlMemo2::kWrapLineLimit + 2);
  EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapNone);
  EXPECT_EQ(editor.wantedWrapMode(), QsciScintilla::WrapWord);
  editor.Assigne(QStringLiteral("SELECT 1"));
  EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapWord);
  // Text that grows long by other ways than Assigne stops wrapping too.
  editor.append(ToCrLf(line.repeated(TsqlMemo2::kWrapLineLimit + 1)));
  EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapNone);
  editor.setText(QStringLiteral("SELECT 2"));
  EXPECT_EQ(editor.wrapMode(), QsciScintilla::WrapWord);
}

// Each Assigne call emits textChanged once, even when it replaces existing text. Assigning the
// empty text to an already empty editor emits nothing.
TEST_F(TsqlMemo2Test, AssigneOverTextAnnouncesEachChangeOnce) {
  QSignalSpy changed(&editor, &QsciScintilla::textChanged);
  editor.Assigne(QStringLiteral("SELECT 1\nFROM t"));
  EXPECT_EQ(changed.count(), 1);
  editor.setSearchText(QStringLiteral("t"), false);
  editor.Assigne(QStringLiteral("a\nt\nt"));
  EXPECT_EQ(editor.text(), QStringLiteral("a\r\nt\r\nt"));
  EXPECT_EQ(editor.SearchLines(), (QVector<int>{1, 2}));
  changed.clear();
  editor.Assigne(QString());
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(editor.text(), QString());
  EXPECT_EQ(editor.SearchLines(), QVector<int>());
  changed.clear();
  editor.Assigne(QString());
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(TsqlMemo2Test, LinesHoldingTheSearchTextAreColoured) {
  editor.Assigne("SELECT id\nFROM orders\nWHERE x = 1");
  // The second argument turns whole-word matching on, and matching stays case-insensitive, so
  // "ORDERS" matches "orders". Setting a search text also shows the search panel.
  editor.setSearchText("ORDERS", true);
  EXPECT_TRUE(editor.searchPanel()->isVisibleTo(&editor));
  EXPECT_TRUE(editor.searchPanel()->GetSearchWholeWords());
  EXPECT_FALSE(editor.searchPanel()->GetSearchCaseSensitive());
  EXPECT_EQ(editor.SearchLines(), (QVector<int>{1}));
  EXPECT_TRUE(editor.markersAtLine(1) & kSearchMarkerBit);
  EXPECT_FALSE(editor.markersAtLine(0) & kSearchMarkerBit);
  editor.GoTohighLightWord();
  EXPECT_EQ(Selection(), (std::array<int, 4>{1, 5, 1, 11}));

  // Typing follows: a new line holding the text is coloured too.
  editor.setCursorPosition(0, 9);
  QTest::keyClicks(&editor, " -- orders");
  EXPECT_EQ(editor.SearchLines(), (QVector<int>{0, 1}));
  EXPECT_TRUE(editor.markersAtLine(0) & kSearchMarkerBit);

  // An empty search text clears both the line list and the markers.
  editor.setSearchText("", false);
  EXPECT_TRUE(editor.SearchLines().isEmpty());
  EXPECT_FALSE(editor.markersAtLine(1) & kSearchMarkerBit);
}

// Ctrl+F opens the find bar; Ctrl+Shift+F is another key and leaves it closed.
TEST_F(TsqlMemo2Test, OnlyCtrlFOpensTheFindBar) {
  editor.Assigne("SELECT 1");
  ASSERT_FALSE(editor.searchPanel()->isVisibleTo(&editor));
  // Ctrl with Shift and Ctrl with Alt are each tried; on failure the modifiers are printed as a
  // number.
  for (const Qt::KeyboardModifiers other : {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier}) {
    QTest::keyClick(&editor, Qt::Key_F, other);
    EXPECT_FALSE(editor.searchPanel()->isVisibleTo(&editor)) << other.toInt();
  }
  QTest::keyClick(&editor, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(editor.searchPanel()->isVisibleTo(&editor));
}

// Assigne keeps the text as given: a tab stays a tab, line breaks become CR LF.
TEST_F(TsqlMemo2Test, AssigneKeepsTabs) {
  editor.Assigne("SELECT\tid\nFROM t");
  EXPECT_EQ(editor.text(), QStringLiteral("SELECT\tid\r\nFROM t"));
}

TEST_F(TsqlMemo2Test, F3FindsNextAndPreviousAndWrapsAround) {
  // With a search text already set, Assigne selects the first hit, (0,2)-(0,3). F3 moves forward
  // and Shift+F3 moves back, each wrapping at the ends, with no beep.
  editor.setSearchText("x", false);
  editor.Assigne("a x\r\nb x\r\nc");
  EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 3}));
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(Selection(), (std::array<int, 4>{1, 2, 1, 3}));
  QTest::keyClick(&editor, Qt::Key_F3);  // wraps to the first hit
  EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 3}));
  QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);  // wraps back to the last
  EXPECT_EQ(Selection(), (std::array<int, 4>{1, 2, 1, 3}));
  QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 3}));
  EXPECT_EQ(beeps->beeps, 0);
}

TEST_F(TsqlMemo2Test, WithoutWrapAroundF3PastTheLastHitBeepsAndKeepsTheCaret) {
  editor.setSearchText("x", false);
  editor.searchPanel()->SetSearchWrapAround(false);
  editor.Assigne("a x\r\nb x\r\nc");
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(Selection(), (std::array<int, 4>{1, 2, 1, 3}));
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(beeps->beeps, 1);
  EXPECT_FALSE(editor.hasSelectedText());
  EXPECT_EQ(Caret(), (std::array<int, 2>{1, 3}));
  QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::array<int, 4>{1, 2, 1, 3}));
  QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 3}));
  QTest::keyClick(&editor, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(beeps->beeps, 2);
  EXPECT_EQ(Caret(), (std::array<int, 2>{0, 2}));
}

// With no search text, F3 neither beeps nor moves the caret.
TEST_F(TsqlMemo2Test, F3WithoutSearchTextDoesNothing) {
  editor.Assigne("a x");
  editor.setCursorPosition(0, 1);
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(beeps->beeps, 0);
  EXPECT_EQ(Caret(), (std::array<int, 2>{0, 1}));
}

TEST_F(TsqlMemo2Test, PastingAQuotedSourceStringGivesPlainSqlAndOneUndoBringsItBack) {
  clip->setText("'SELECT 1'#$D#$A'FROM t'");
  QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor.text(), "SELECT 1\r\nFROM t");
  editor.undo();
  EXPECT_EQ(editor.text(), "'SELECT 1'#$D#$A'FROM t'");
}

TEST_F(TsqlMemo2Test, PastedLinesBecomeCrLfAndCopyGoesToTheClipboardSeam) {
  clip->setText("SELECT 1\nFROM t");
  QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor.text(), "SELECT 1\r\nFROM t");
  // Selects (0,0)-(0,6), the word "SELECT"; Ctrl+C copies it to the scripted clipboard and Ctrl+X
  // then removes it from the text.
  editor.setSelection(0, 0, 0, 6);
  QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clip->text(), "SELECT");
  QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(editor.text(), " 1\r\nFROM t");
}

TEST_F(TsqlMemo2Test, FindBarKeysAndHistory) {
  editor.Assigne("a x\r\nb x");
  QTest::keyClick(&editor, Qt::Key_F, Qt::ControlModifier);
  TTextSearchDialog* bar = editor.searchPanel();
  ASSERT_TRUE(bar->isVisibleTo(&editor));
  auto* text = bar->findChild<QComboBox*>("cbSearchText");
  ASSERT_NE(text, nullptr);
  // The caret is set to the start so that Return in the bar finds the first hit.
  editor.setCursorPosition(0, 0);
  QTest::keyClicks(text->lineEdit(), "x");
  // In the bar's text field, Return finds the next hit, F3 the next as well, and Shift+Return the
  // previous. The searched text is recorded in the history, and Escape hides the bar.
  QTest::keyClick(text->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 3}));
  QTest::keyClick(text->lineEdit(), Qt::Key_F3);
  EXPECT_EQ(Selection(), (std::array<int, 4>{1, 2, 1, 3}));
  QTest::keyClick(text->lineEdit(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), (std::array<int, 4>{0, 2, 0, 3}));
  EXPECT_EQ(bar->GetSearchTextHistory(), "x");
  QTest::keyClick(text->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisibleTo(&editor));

  // The history is a CR LF separated list; RememberSearchText puts the current text at its front.
  bar->SetSearchTextHistory("b\r\nc");
  bar->SetSearchText("a");
  bar->RememberSearchText();
  EXPECT_EQ(bar->GetSearchTextHistory(), "a\r\nb\r\nc");
  EXPECT_EQ(bar->GetSearchText(), "a");
}

// At every width the text area starts below the bar and the bar is at least as tall as its size
// hint. Only at 500 wide does the whole-words box drop below the Find Next button.
TEST_F(TsqlMemo2Test, FindBarSitsAboveTheTextAndWrapsItsOptionsWhenNarrow) {
  TTextSearchDialog* bar = editor.searchPanel();
  auto* findNext = bar->findChild<QPushButton*>("btnFindNext");
  auto* wholeWords = bar->findChild<QCheckBox*>("cbSearchWholeWords");
  ASSERT_NE(findNext, nullptr);
  ASSERT_NE(wholeWords, nullptr);
  const int textTop = editor.viewport()->geometry().top();
  editor.searchPanelSwitchOn();
  for (const int width : {2000, 500, 2000}) {
    editor.resize(width, 300);
    // Lets the resize and the layout changes it causes run before the geometry is read.
    QApplication::processEvents();
    const QRect barRect = bar->geometry();
    EXPECT_GE(editor.viewport()->geometry().top(), barRect.bottom()) << width;
    EXPECT_GE(barRect.height(), bar->sizeHint().height()) << width;
    const int wholeWordsTop = wholeWords->mapTo(bar, QPoint(0, 0)).y();
    const int findNextBottom = findNext->mapTo(bar, QPoint(0, findNext->height())).y();
    EXPECT_EQ(wholeWordsTop >= findNextBottom, width == 500) << width;
  }
  QTest::keyClick(bar->findChild<QComboBox*>("cbSearchText")->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(editor.viewport()->geometry().top(), textTop);
}

// A new editor copies the shared history when it is built: clearing the global afterwards leaves
// its copy intact, and its search text starts empty.
TEST_F(TsqlMemo2Test, NewEditorsTakeTheSharedSearchHistory) {
  SearchGlobals().gsSearchTextHistory = "first\r\nsecond";
  TsqlMemo2 other(nullptr, true);
  SearchGlobals().gsSearchTextHistory.clear();
  EXPECT_EQ(other.searchPanel()->GetSearchTextHistory(), "first\r\nsecond");
  EXPECT_EQ(other.searchPanel()->GetSearchText(), "");
}

// Each editor is added to the static list when built and removed when destroyed; the newest one is
// last.
TEST_F(TsqlMemo2Test, EditorsAreListedWhileTheyLive) {
  const qsizetype before = TsqlMemo2::SqlMemo2List().size();
  {
    TsqlMemo2 other(nullptr, false);
    EXPECT_EQ(TsqlMemo2::SqlMemo2List().size(), before + 1);
    EXPECT_EQ(TsqlMemo2::SqlMemo2List().last(), &other);
  }
  EXPECT_EQ(TsqlMemo2::SqlMemo2List().size(), before);
  EXPECT_TRUE(TsqlMemo2::SqlMemo2List().contains(&editor));
}

TEST_F(TsqlMemo2Test, TableAndRoutineNamesAreColouredInEveryEditor) {
  editor.Assigne("SELECT * FROM Orders WHERE f_total(x) > 1");
  // The name lists are static and apply to an editor that already holds text. Matching ignores
  // case ("f_total" against "F_Total").
  TSqlHighlighter::SetTableNames({"Orders"});
  TSqlHighlighter::SetRoutineNames({"F_Total"});
  // Indexes 15 and 28 fall inside "Orders" and "f_total", which start at 14 and 27.
  const int ordersAt = editor.positionFromLineIndex(0, 15);
  const int routineAt = editor.positionFromLineIndex(0, 28);
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(ordersAt)),
            QsciLexerSQL::KeywordSet5);
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(routineAt)),
            QsciLexerSQL::KeywordSet6);
  // Clearing the lists takes the table style off the name again.
  TSqlHighlighter::SetTableNames({});
  TSqlHighlighter::SetRoutineNames({});
  EXPECT_NE(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(ordersAt)),
            QsciLexerSQL::KeywordSet5);
}

TEST_F(TsqlMemo2Test, DialectDecidesWhetherHashStartsAComment) {
  editor.Assigne("SELECT 1 # note");
  // Index 9 is the "#" in "SELECT 1 # note".
  const auto styleOfHash = [this] {
    return editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(editor.positionFromLineIndex(0, 9)));
  };
  TSqlHighlighter::SetDialect(TSqlDialect::MySql);
  EXPECT_EQ(styleOfHash(), QsciLexerSQL::CommentLineHash);
  TSqlHighlighter::SetDialect(TSqlDialect::MsSql2000);
  EXPECT_EQ(TSqlHighlighter::Dialect(), TSqlDialect::MsSql2000);
  EXPECT_NE(styleOfHash(), QsciLexerSQL::CommentLineHash);
  const TSqlHighlighter later;  // an editor made afterwards follows the dialect too
  EXPECT_FALSE(later.hashComments());
  EXPECT_FALSE(later.backslashEscapes());
  TSqlHighlighter::SetDialect(TSqlDialect::MySql);
  EXPECT_EQ(styleOfHash(), QsciLexerSQL::CommentLineHash);
  EXPECT_TRUE(later.hashComments());
  EXPECT_TRUE(later.quotedIdentifiers());
}

TEST_F(TsqlMemo2Test, ReplaceAllAsksOnceAndIsOneUndoStep) {
  // The scripted message boxes answer the single question with mrYes.
  auto boxes = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* shown = boxes.get();
  Platform().setMessageBoxes(std::move(boxes));
  shown->queueAnswer(mrYes);
  // The replacement text is read from the shared globals, and it is cleared afterwards so it does
  // not leak into other tests.
  SearchGlobals().gsReplaceText = "y";
  editor.setSearchText("x", false);
  editor.Assigne("x x\r\nxx");
  // Every "x", including both in "xx", is replaced after one question, and a single undo restores
  // the whole text.
  EXPECT_TRUE(editor.DoSearchReplaceText(true, false));
  SearchGlobals().gsReplaceText.clear();
  EXPECT_EQ(shown->shown.size(), 1);
  EXPECT_EQ(editor.text(), "y y\r\nyy");
  editor.undo();
  EXPECT_EQ(editor.text(), "x x\r\nxx");
}
} // namespace
