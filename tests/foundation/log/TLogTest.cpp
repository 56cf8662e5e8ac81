// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {
// Each test gets scripted message boxes and a scripted clock installed into Platform(), which
// takes ownership. The raw pointers let the test queue answers, read the shown boxes and move the
// clock.
class TLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto boxes = std::make_unique<TScriptedMessageBoxes>();
    boxes_ = boxes.get();
    Platform().setMessageBoxes(std::move(boxes));
    auto clock = std::make_unique<TScriptedClock>();
    clock_ = clock.get();
    Platform().setClock(std::move(clock));
  }

  TLog log_;
  TScriptedMessageBoxes* boxes_ = nullptr;
  TScriptedClock* clock_ = nullptr;
};

TEST_F(TLogTest, EntriesHaveTheirTextsAndTheTime) {
  // AddSql trims the ends and keeps each line break as a carriage return followed by a space.
  log_.AddSql(QStringLiteral("  SELECT *\r\nFROM t\r\nWHERE a = 1  "));
  // 61 seconds later, so the following entries are stamped one minute and one second after the
  // first.
  clock_->advanceMs(61000);
  log_.AddNote(QStringLiteral("Selected rows: 3"));
  log_.Add(QStringLiteral("Backup done"));
  log_.AddNoteFile(QStringLiteral("script.sql"));
  log_.AddNote(QString());

  ASSERT_EQ(log_.RowCount(), 5);
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("SELECT *\r FROM t\r WHERE a = 1"));
  EXPECT_EQ(log_.Cell(0, 0), QStringLiteral("10:20:30"));
  EXPECT_EQ(log_.Cell(0, 1), QStringLiteral("10:21:31"));
  EXPECT_EQ(log_.Cell(1, 1), QStringLiteral("/* Selected rows: 3 */"));
  EXPECT_EQ(log_.Cell(1, 2), QStringLiteral(": Backup done"));
  EXPECT_EQ(log_.Cell(1, 3), QStringLiteral("/* ===================== script.sql===================== */"));
  EXPECT_EQ(log_.Cell(1, 4), QStringLiteral("/*  */"));
  // The current row follows the newest entry.
  EXPECT_EQ(log_.CurrentRow(), 4);
  EXPECT_TRUE(log_.Visible());
  EXPECT_EQ(log_.ColCount(), 2);
  EXPECT_EQ(log_.FixedRows(), 0);
  // Two columns, time and text, with no header row and a time column of width 60.
  EXPECT_EQ(log_.ColWidth(0), 60);
}

TEST_F(TLogTest, TheFiveHundredSecondStatementDropsTheOldestRow) {
  // 501 statements fit; the next one drops row 0, so the count stays 501.
  for (int i = 1; i <= 501; ++i) log_.AddSql(QStringLiteral("SELECT %1").arg(i));
  ASSERT_EQ(log_.RowCount(), 501);
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("SELECT 1"));
  log_.AddSql(QStringLiteral("SELECT 502"));
  EXPECT_EQ(log_.RowCount(), 501);
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("SELECT 2"));
  EXPECT_EQ(log_.Cell(1, 500), QStringLiteral("SELECT 502"));
}

TEST_F(TLogTest, NotesAloneAreNotTrimmed) {
  // 650 notes is more than the 501 rows statements keep, yet none is dropped.
  for (int i = 0; i < 650; ++i) log_.AddNote(QStringLiteral("n"));
  EXPECT_EQ(log_.RowCount(), 650);
}

TEST_F(TLogTest, ColoursFollowTheFirstLine) {
  struct Case {
    QString text;
    TLogKind kind;
    QColor colour;
  };
  const QList<Case> cases = {
      {QStringLiteral("/* ===================== a.sql===================== */"), TLogKind::FileBanner, QColor(0, 128, 0)},
      {QStringLiteral("/* ERROR: [SQLite] no such table: x */"), TLogKind::Error, QColor(255, 0, 0)},
      {QStringLiteral("/* [Other] no such table: x */"), TLogKind::Note, QColor(128, 128, 128)},
      {QStringLiteral("/* Executed */"), TLogKind::Note, QColor(128, 128, 128)},
      {QStringLiteral(": Backup done"), TLogKind::Message, QColor(128, 0, 128)},
      {QStringLiteral("SELECT 1"), TLogKind::Sql, QColor(0, 0, 0)},
      {QStringLiteral("/* ERROR: first line\r\nsecond line */"), TLogKind::Sql, QColor(0, 0, 0)},
      {QStringLiteral("/* ERROR: first line\nsecond line */"), TLogKind::Sql, QColor(0, 0, 0)},
      {QStringLiteral("/* ERROR: unclosed"), TLogKind::Sql, QColor(0, 0, 0)},
      {QStringLiteral("SELECT 1 /* x */\r more"), TLogKind::Sql, QColor(0, 0, 0)},
  };
  // Only the first line decides. A comment that runs onto a second line or is never closed counts
  // as SQL and draws black, as does SQL followed by a comment.
  for (const Case& c : cases) {
    EXPECT_EQ(LogEntryKind(c.text), c.kind) << c.text.toStdString();
    EXPECT_EQ(LogEntryColor(c.text), c.colour) << c.text.toStdString();
  }
  // Only the text before the first carriage return is drawn.
  EXPECT_EQ(LogDrawnText(QStringLiteral("SELECT 1\r FROM t")), QStringLiteral("SELECT 1"));
}

TEST_F(TLogTest, AccessLayerTagsBecomeErrorWord) {
  // The '[MySQL]' tag is removed, leaving two spaces after 'ERROR:', while '[SQLite]' stays. Text
  // without the tag is returned unchanged.
  EXPECT_EQ(LogErrorText(SQL_ERROR_TAG + QStringLiteral("[MySQL] Unknown column 'x'")),
            QStringLiteral("ERROR:  Unknown column 'x'"));
  EXPECT_EQ(LogErrorText(SQL_ERROR_TAG + QStringLiteral("[SQLite] no such table: x")),
            QStringLiteral("ERROR: [SQLite] no such table: x"));
  EXPECT_EQ(LogErrorText(SQL_ERROR_TAG + QStringLiteral(" The statement returned no result set.")),
            QStringLiteral("ERROR: The statement returned no result set."));
  EXPECT_EQ(LogErrorText(QStringLiteral("plain message")), QStringLiteral("plain message"));
}

TEST_F(TLogTest, ErrorWithPrefixIsRedWithoutItGrey) {
  // Each AddError without a statement shows an OK box, so two answers are queued.
  boxes_->queueAnswer(mrOk);
  boxes_->queueAnswer(mrOk);
  log_.AddError(SQL_ERROR_TAG + QStringLiteral("[SQLite] near \"x\": syntax error"));
  log_.AddError(QStringLiteral("near \"x\": syntax error"));
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("/* ERROR: [SQLite] near \"x\": syntax error */"));
  EXPECT_EQ(LogEntryColor(log_.Cell(1, 0)), QColor(255, 0, 0));
  // Without the tag the error is logged as a grey note, with no 'ERROR:'.
  EXPECT_EQ(log_.Cell(1, 1), QStringLiteral("/* near \"x\": syntax error */"));
  EXPECT_EQ(LogEntryColor(log_.Cell(1, 1)), QColor(128, 128, 128));
}

TEST_F(TLogTest, ErrorLineIsLoggedRedWithoutABox) {
  // AddErrorLine adds 'ERROR:' even to untagged text, logs it red and shows no box.
  log_.AddErrorLine(QStringLiteral("file a.sql: no such table"));
  log_.AddErrorLine(SQL_ERROR_TAG + QStringLiteral("[SQLite] near \"x\": syntax error"));
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("/* ERROR: file a.sql: no such table */"));
  EXPECT_EQ(log_.Cell(1, 1), QStringLiteral("/* ERROR: [SQLite] near \"x\": syntax error */"));
  EXPECT_EQ(LogEntryColor(log_.Cell(1, 0)), QColor(255, 0, 0));
  EXPECT_EQ(LogEntryColor(log_.Cell(1, 1)), QColor(255, 0, 0));
  EXPECT_TRUE(boxes_->shown.isEmpty());
}

TEST_F(TLogTest, HeldErrorBoxesLogTheErrorsAndShowBoxesAgainAfterwards) {
  {
    // While held lives, errors are logged with 'ERROR:', no box is shown, and no hand-over is
    // counted, even for an error with a statement.
    const TLog::THeldErrorBoxes held(log_);
    log_.AddError(QStringLiteral("first"), QStringLiteral("SELECT x"));
    log_.AddError(QStringLiteral("second"));
  }
  EXPECT_TRUE(boxes_->shown.isEmpty());
  EXPECT_EQ(log_.AiHandOverCount(), 0);
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("/* ERROR: first */"));
  EXPECT_EQ(log_.Cell(1, 1), QStringLiteral("/* ERROR: second */"));
  boxes_->queueAnswer(mrOk);
  // Once held is gone, the next error shows a box again.
  log_.AddError(QStringLiteral("third"));
  EXPECT_EQ(boxes_->shown.size(), 1);
}

TEST_F(TLogTest, ErrorWithoutStatementShowsOnlyTheErrorBox) {
  boxes_->queueAnswer(mrOk);
  // A statement of only spaces and line breaks counts as none, so the box is OK-only and asks no
  // question.
  log_.AddError(SQL_ERROR_TAG + QStringLiteral("[MySQL] Access denied"), QStringLiteral("  \r\n "));
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(boxes_->shown[0].buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("ERROR:  Access denied"));
  EXPECT_EQ(log_.AiHandOverCount(), 0);
  EXPECT_EQ(boxes_->unexpected, 0);
}

TEST_F(TLogTest, ErrorWithStatementAsksForTheAssistant) {
  QString handedMessage;
  QString handedStatement;
  log_.SetAiHandOver([&](const QString& m, const QString& s) {
    handedMessage = m;
    handedStatement = s;
  });
  boxes_->queueAnswer(mrNo);
  // With a statement the box adds the question and offers Yes and No; answering No hands nothing
  // over.
  log_.AddError(SQL_ERROR_TAG + QStringLiteral("[MySQL] bad"), QStringLiteral("SELECT x"));
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("ERROR:  bad\n\nDo you want to analyze sql using AI?"));
  EXPECT_EQ(boxes_->shown[0].buttons, TMsgDlgButtons(mbYes | mbNo));
  EXPECT_EQ(log_.AiHandOverCount(), 0);
  EXPECT_TRUE(handedMessage.isEmpty());

  boxes_->queueAnswer(mrYes);
  // Yes calls the hand-over with the cleaned message and the statement, and records both.
  log_.AddError(SQL_ERROR_TAG + QStringLiteral("[MySQL] bad"), QStringLiteral("SELECT x"));
  EXPECT_EQ(log_.AiHandOverCount(), 1);
  EXPECT_EQ(log_.LastAiMessage(), QStringLiteral("ERROR:  bad"));
  EXPECT_EQ(log_.LastAiStatement(), QStringLiteral("SELECT x"));
  EXPECT_EQ(handedMessage, QStringLiteral("ERROR:  bad"));
  EXPECT_EQ(handedStatement, QStringLiteral("SELECT x"));
}

// While no AI service is set up the assistant could not answer: the box only tells the error.
TEST_F(TLogTest, NoAnalysisIsOfferedWhileTheAssistantCannotAnswer) {
  bool available = false;
  // While the predicate answers false, the box shows the plain message with OK only and no
  // hand-over is counted.
  log_.SetAiAvailable([&available] { return available; });
  boxes_->queueAnswer(mrOk);
  log_.AddError(QStringLiteral("bad"), QStringLiteral("SELECT x"));
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("bad"));
  EXPECT_EQ(boxes_->shown[0].buttons, TMsgDlgButtons(mbOK));
  // Once it answers true, the question and Yes/No return, and Yes hands over.
  available = true;
  boxes_->queueAnswer(mrYes);
  log_.AddError(QStringLiteral("bad"), QStringLiteral("SELECT x"));
  ASSERT_EQ(boxes_->shown.size(), 2);
  EXPECT_EQ(boxes_->shown[1].buttons, TMsgDlgButtons(mbYes | mbNo));
  EXPECT_EQ(log_.AiHandOverCount(), 1);
  log_.SetAiAvailable(nullptr);
}

TEST_F(TLogTest, YesWithoutAssistantOnlyRecordsTheHandOver) {
  // With no hand-over function set, Yes still counts and records the statement.
  boxes_->queueAnswer(mrYes);
  log_.AddError(QStringLiteral("boom"), QStringLiteral("UPDATE t SET a = 1"));
  EXPECT_EQ(log_.AiHandOverCount(), 1);
  EXPECT_EQ(log_.LastAiStatement(), QStringLiteral("UPDATE t SET a = 1"));
}

TEST_F(TLogTest, StoppedLogListsNothingButErrorsStillShowTheirBox) {
  // A stopped log adds no rows and stays hidden, but AddError still shows its box.
  log_.Stop();
  log_.AddSql(QStringLiteral("SELECT 1"));
  log_.AddNote(QStringLiteral("n"));
  boxes_->queueAnswer(mrOk);
  log_.AddError(QStringLiteral("boom"));
  EXPECT_FALSE(log_.Visible());
  EXPECT_EQ(boxes_->shown.size(), 1);
  // Start lets entries in again, and the first one is row 0.
  log_.Start();
  log_.AddSql(QStringLiteral("SELECT 2"));
  EXPECT_EQ(log_.RowCount(), 1);
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("SELECT 2"));
}

TEST_F(TLogTest, ClearHidesAndTheNextEntryStartsANewList) {
  int shown = 0;
  int hidden = 0;
  // The counts follow visibilityChanged: the first entry shows the log, Clear hides it, and the
  // next entry shows it again.
  QObject::connect(&log_, &TLog::visibilityChanged, [&](bool v) { (v ? shown : hidden)++; });
  log_.AddSql(QStringLiteral("SELECT 1"));
  log_.AddSql(QStringLiteral("SELECT 2"));
  log_.Clear();
  EXPECT_FALSE(log_.Visible());
  log_.AddNote(QStringLiteral("fresh"));
  EXPECT_TRUE(log_.Visible());
  EXPECT_EQ(log_.RowCount(), 1);
  EXPECT_EQ(log_.Cell(1, 0), QStringLiteral("/* fresh */"));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 1);
}

TEST_F(TLogTest, CopyPutsTheCurrentEntryOnTheClipboard) {
  auto clipboard = std::make_unique<TScriptedClipboard>();
  TScriptedClipboard* board = clipboard.get();
  // The clipboard is swapped into Platform() as well, and board keeps pointing to it.
  Platform().setClipboard(std::move(clipboard));
  log_.AddSql(QStringLiteral("SELECT 1"));
  log_.AddNote(QStringLiteral("Selected rows: 1"));
  // Column 1, row 0 is the first entry, not the newest; only its text, not the time, ends up on
  // the clipboard.
  log_.SetCurrent(1, 0);
  log_.CopyCurrent();
  EXPECT_EQ(board->text(), QStringLiteral("SELECT 1"));
}
} // namespace
