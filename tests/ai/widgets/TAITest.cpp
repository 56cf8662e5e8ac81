// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TAI.h"

#include "ai/AiError.h"
#include "ai/AiQuestion.h"
#include "ai/AiTestSupport.h"
#include "ai/TChatMessage.h"
#include "ai/widgets/TChatVCL.h"
#include "foundation/config/AiSettings.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/StatementWait.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClipboard.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "query/widgets/TsqlMemo2.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// An upper bound for waits on the worker, so a hang fails instead of blocking the run.
constexpr int kWaitMs = 30000;

// What one run of the fake runner saw.
struct TRunSeen {
  QString question;
  bool isNewChat = false;
  QList<QPair<QString, QString>> variables;
};

class TAITest : public ::testing::Test {
protected:
  // The host is set so the assistant counts as set up, and the chat store is emptied so chats from
  // earlier tests are not read back. Boxes and clipboard become scripted recorders the tests
  // inspect.
  void SetUp() override {
    SetAiHost(QStringLiteral("https://ai.example.com"));  // a service is set up
    QDir(TAI::Directory()).removeRecursively();
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
    auto c = std::make_unique<TScriptedClipboard>();
    clipboard = c.get();
    Platform().setClipboard(std::move(c));
    ai = std::make_unique<TAI>();
  }
  // The gate is released many times first, so a held runner is not left blocked while the
  // assistant is destroyed.
  void TearDown() override {
    gate.release(100);
    ai.reset();
    Platform().reset();
  }

  // A runner that records what it was given, shows an answer from the worker thread, waits
  // for `gate` when `held`, and ends with `outcome`.
  void UseRunner(const TAiQuestionOutcome& outcome, bool held = false) {
    // outcome and held are captured by value. runs is atomic because it is bumped on the worker
    // while the test thread polls it.
    ai->SetQuestionRunner([this, outcome, held](const TAISettings&, const QString& question, bool isNewChat,
                                                IAiConversationHost& host, TAiFlags&) {
      // Variables are read when the run starts, so they show what the question was sent with.
      TRunSeen run{question, isNewChat, host.Variables()};
      host.StartProcessingAnimation();
      // A held runner blocks here until the test releases the gate, keeping RequestRunning true
      // meanwhile.
      if (held) gate.acquire();
      host.StopProcessingAnimation();
      if (outcome.success) host.Log(QStringLiteral("AI"), QStringLiteral("the answer"));
      host.SaveHistory();
      seen.push_back(run);
      ++runs;
      return outcome;
    });
  }
  bool WaitIdle() {
    // qWaitFor serves events while it polls, so what the worker hands to the window thread is
    // handled.
    return QTest::qWaitFor([this] { return !ai->RequestRunning(); }, kWaitMs);
  }
  void Ask(const QString& question) {
    ai->Question()->setText(question);
    ai->btnSendClick();
  }
  // The chat as "role: text" lines.
  QStringList ChatLines() const {
    // Each message becomes its role, a colon, then its blocks' formatted output joined by "|".
    QStringList lines;
    for (const auto& message : ai->Chat()->Messages()) {
      QStringList blocks;
      for (const auto& block : message->FBlocks) blocks << block->GetFormattedOutput();
      lines << message->FRole + QStringLiteral(": ") + blocks.join(QStringLiteral("|"));
    }
    return lines;
  }

  TScriptedMessageBoxes* boxes = nullptr;
  TScriptedClipboard* clipboard = nullptr;
  std::unique_ptr<TAI> ai;
  QSemaphore gate;
  std::vector<TRunSeen> seen;
  std::atomic<int> runs{0};
};

// A successful outcome whose title, "Orders by month", replaces the question as the chat's tab
// title.
const TAiQuestionOutcome kAnswered{true, QStringLiteral("Orders by month"), QString()};

// A table replaces the question only when it is empty or wholly selected, which is how the
// automatic text is told apart from a typed one. The variables always follow the latest table.
TEST_F(TAITest, ATableReplacesOnlyTheAutomaticQuestion) {
  struct TCase {
    const char* name;
    QString before;
    bool selectAll;
    QString expected;
  };
  const TCase cases[] = {
      {"empty", QString(), false, QStringLiteral("Explain SQL table items")},
      {"automatic text wholly selected", QStringLiteral("Explain SQL table orders"), true,
       QStringLiteral("Explain SQL table items")},
      {"typed question", QStringLiteral("Which orders are late?"), false, QStringLiteral("Which orders are late?")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ai->Question()->setText(c.before);
    if (c.selectAll) ai->Question()->selectAll(true);
    ai->AssignTable(QStringLiteral("items"), QStringLiteral("CREATE TABLE items (id int)"));
    EXPECT_EQ(ai->Question()->text(), c.expected);
  }
  // The typed question was never selected, and assigning the table did not select it either.
  EXPECT_EQ(ai->Question()->selectedText(), QString());  // the typed question was not selected
  EXPECT_EQ(ai->Variables(), (QList<QPair<QString, QString>>{
                                 {QStringLiteral("@TableName"), QStringLiteral("items")},
                                 {QStringLiteral("@TableDefinition"), QStringLiteral("CREATE TABLE items (id int)")}}));
}

// Once the chat has messages, even a selected automatic question stays. The variables still
// change: the first holds the new routine's name, and the second is @Routine.
TEST_F(TAITest, ARoutineKeepsTheQuestionOnceTheChatHasMessages) {
  ai->AssignRoutine(QStringLiteral("total"), QStringLiteral("CREATE FUNCTION total()"));
  EXPECT_EQ(ai->Question()->text(), QStringLiteral("Explain routine total"));
  ai->Log(QStringLiteral("AI"), QStringLiteral("hello"));
  ai->Question()->selectAll(true);
  ai->AssignRoutine(QStringLiteral("other"), QStringLiteral("x"));
  EXPECT_EQ(ai->Question()->text(), QStringLiteral("Explain routine total"));
  EXPECT_EQ(ai->Variables().value(0).second, QStringLiteral("other"));
  EXPECT_EQ(ai->Variables().value(1).first, QStringLiteral("@Routine"));
}

// Rows from the grid are counted by their CR LF breaks, so three rows show "orders (3 records)" in
// italics. Rows from another sender, or blank rows, are ignored, and the rows stay as the third
// variable after the table's two. Clearing hides the label and leaves only the header row.
TEST_F(TAITest, SelectedRowsShowTheRecordCount) {
  EXPECT_TRUE(ai->ObjectLabel()->isHidden());
  ai->AssignTable(QStringLiteral("orders"), QStringLiteral("CREATE TABLE orders"));
  TStringGrid grid;
  ai->Assign(QStringLiteral("1\tone\r\n2\ttwo\r\n3\tthree"), &grid);
  EXPECT_FALSE(ai->ObjectLabel()->isHidden());
  EXPECT_EQ(ai->ObjectLabel()->text(), QStringLiteral("orders (3 records)"));
  EXPECT_TRUE(ai->ObjectLabel()->font().italic());
  // Another sender, or blank rows, add nothing.
  ai->Assign(QStringLiteral("9"), this->ai.get());
  ai->Assign(QStringLiteral("  "), &grid);
  EXPECT_EQ(ai->Variables().value(2).second, QStringLiteral("1\tone\r\n2\ttwo\r\n3\tthree"));
  ai->GridVariablesClear();
  EXPECT_TRUE(ai->ObjectLabel()->isHidden());
  EXPECT_EQ(ai->VariablesGrid().Row(0), (QStringList{QStringLiteral("Variable"), QStringLiteral("Value")}));
  EXPECT_EQ(ai->VariablesGrid().RowCount(), 1);
}

TEST_F(TAITest, DoubleClickingAVariableAppendsItsName) {
  ai->AssignTable(QStringLiteral("orders"), QStringLiteral("CREATE TABLE orders"));
  ai->Question()->setText(QStringLiteral("  What does  "));
  ai->QuestionPages()->setCurrentIndex(1);
  // Double-clicking row 0 appends its name after trimming the question and one space: "  What does
  // " becomes "What does @TableName". The pages then switch back to the question editor.
  emit ai->VariablesView()->cellDoubleClicked(0, 1);
  EXPECT_EQ(ai->Question()->text(), QStringLiteral("What does @TableName"));
  EXPECT_EQ(ai->QuestionPages()->currentWidget(), ai->Question());
}

TEST_F(TAITest, CtrlCCopiesTheCurrentCell) {
  ai->AssignTable(QStringLiteral("orders"), QStringLiteral("CREATE TABLE orders"));
  // Ctrl+C in the variables view puts the current cell's text on the clipboard; the cell chosen
  // here holds the table definition.
  const_cast<TStringGrid&>(ai->VariablesGrid()).SetCurrent(1, 2);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
  QCoreApplication::sendEvent(ai->VariablesView(), &copy);
  EXPECT_EQ(clipboard->text(), QStringLiteral("CREATE TABLE orders"));
}

// The timer ticks every 600 ms. Each tick adds a dot up to three, then wraps to none, so five
// readings run 0, 1, 2, 3 and 0 dots. The indicator is a system message that stopping removes.
TEST_F(TAITest, TheIndicatorCyclesThroughFourTexts) {
  ai->StartProcessingAnimation();
  ASSERT_TRUE(ai->ProcessingTimerActive());
  EXPECT_EQ(ai->findChild<QTimer*>()->interval(), 600);
  QStringList texts{ai->ProcessingText()};
  for (int tick = 0; tick < 4; ++tick) {
    ai->AnimateProcessingMessage();
    texts << ai->ProcessingText();
  }
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Processing request"), QStringLiteral("Processing request."),
                                QStringLiteral("Processing request.."), QStringLiteral("Processing request..."),
                                QStringLiteral("Processing request")}));
  EXPECT_EQ(ChatLines(), QStringList{QStringLiteral("system: Processing request")});
  ai->StopProcessingAnimation();
  EXPECT_FALSE(ai->ProcessingTimerActive());
  EXPECT_TRUE(ai->Chat()->Messages().empty());
  EXPECT_EQ(ai->ProcessingText(), QString());
}

TEST_F(TAITest, OldChatsSurviveARestart) {
  UseRunner(kAnswered);
  Ask(QStringLiteral("How many orders are there?"));
  ASSERT_TRUE(WaitIdle());
  const QString firstId = ai->TabHistory().Entries()[1].id;
  // The id is 38 characters long. The file holds the id, the title, each chat line, then a blank
  // line, all ended by CR LF.
  EXPECT_EQ(firstId.size(), 38);
  QFile file(QDir(TAI::Directory()).filePath(QStringLiteral("1.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            firstId + QStringLiteral("\r\nOrders by month\r\nuser: How many orders are there?\r\nAI: the answer\r\n\r\n"));
  file.close();

  // A new run reads the chat back; its first question starts chat 1 and the old one moves down.
  ai = std::make_unique<TAI>();
  // A new assistant reads the stored chat back as entry 1 and selects the new-chat slot at entry
  // 0.
  UseRunner(kAnswered);
  ASSERT_EQ(ai->TabHistory().Count(), 2);
  EXPECT_EQ(ai->TabHistory().Entries()[1].title, QStringLiteral("Orders by month"));
  EXPECT_EQ(ai->TabHistory().Entries()[1].transcript,
            QStringLiteral("user: How many orders are there?\r\nAI: the answer\r\n"));
  EXPECT_TRUE(ai->TabHistory().NewChatSelected());
  // The new question takes slot 1 with a fresh id, and the old chat moves down, so 2.txt now
  // starts with the old id.
  Ask(QStringLiteral("Second run"));
  ASSERT_TRUE(WaitIdle());
  QFile second(QDir(TAI::Directory()).filePath(QStringLiteral("2.txt")));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(second.readAll()).startsWith(firstId + QStringLiteral("\r\n")));
  ASSERT_EQ(ai->TabHistory().Count(), 3);
  EXPECT_NE(ai->TabHistory().Entries()[1].id, firstId);
}

// While the held run lasts, Send is disabled, and tab 1 is selected with the question as its title
// until the runner's title replaces it. A second Send and the three hand-offs are ignored: the new
// text stays, and no variables are set.
TEST_F(TAITest, SendRunsTheQuestionOnAWorker) {
  UseRunner(kAnswered, true);
  Ask(QStringLiteral("How many orders are there?"));
  EXPECT_TRUE(ai->RequestRunning());
  EXPECT_FALSE(ai->SendButton()->isEnabled());
  EXPECT_EQ(ai->TabHistory().Selected(), 1);
  EXPECT_EQ(ai->TabHistory().Entries()[1].title, QStringLiteral("How many orders are there?"));
  EXPECT_TRUE(QTest::qWaitFor([this] { return !ai->ProcessingText().isEmpty(); }, kWaitMs));
  // A second Send, and a hand-off, change nothing while the question runs.
  ai->Question()->setText(QStringLiteral("another"));
  ai->btnSendClick();
  ai->AnalyzeError(QStringLiteral("bad"), QStringLiteral("select x"));
  ai->AddNewByAi(QStringLiteral("t"), QStringLiteral("d"));
  ai->CreateTablesByAi();
  EXPECT_EQ(ai->Question()->text(), QStringLiteral("another"));
  EXPECT_TRUE(ai->Variables().isEmpty());
  gate.release();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(ai->SendButton()->isEnabled());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].question, QStringLiteral("How many orders are there?"));
  EXPECT_TRUE(seen[0].isNewChat);
  EXPECT_EQ(ChatLines(), (QStringList{QStringLiteral("user: How many orders are there?"), QStringLiteral("AI: the answer")}));
  EXPECT_EQ(ai->TabHistory().Entries()[1].title, QStringLiteral("Orders by month"));
  // A follow-up belongs to the same chat.
  gate.release();
  Ask(QStringLiteral("And last year?"));
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[1].isNewChat);
  EXPECT_EQ(ai->TabHistory().Count(), 2);
}

// An error message follows a colon and CR LF, no message gives a full stop, and a cancelled run
// adds no system line. mid(1) skips the user's line.
TEST_F(TAITest, FailuresShowTheSystemTexts) {
  struct TCase {
    const char* name;
    TAiQuestionOutcome outcome;
    bool cancel;
    QStringList expected;
  };
  const TCase cases[] = {
      {"error message", {false, QString(), QStringLiteral("Host not found")}, false,
       {QStringLiteral("System: Error receiving response from AI service:\r\nHost not found")}},
      {"no message", {false, QString(), QString()}, false,
       {QStringLiteral("System: Error receiving response from AI service.")}},
      {"cancelled", {false, QString(), QString()}, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ai->ClearChatSafe();
    // c is captured by reference, which holds because each run ends in WaitIdle before the loop
    // moves on.
    ai->SetQuestionRunner([&c](const TAISettings&, const QString&, bool, IAiConversationHost&, TAiFlags& flags) {
      if (c.cancel) flags.cancel = true;
      return c.outcome;
    });
    Ask(QStringLiteral("q"));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ChatLines().mid(1), c.expected);
  }
  // An error thrown by the runner is shown with its message.
  ai->ClearChatSafe();
  // An exception from the runner is caught and shown the same way as a returned error message.
  ai->SetQuestionRunner([](const TAISettings&, const QString&, bool, IAiConversationHost&, TAiFlags&) -> TAiQuestionOutcome {
    throw std::runtime_error("connection reset");
  });
  Ask(QStringLiteral("q"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(ChatLines().mid(1), QStringList{QStringLiteral("System: Error receiving response from AI service:\r\nconnection reset")});
}

// Stop shows while a question runs; pressed while the service is silent, it ends the
// question at the wait's next look, and the chat says so.
TEST_F(TAITest, StopEndsAQuestionWaitingOnASilentService) {
  // The real RunAiQuestion runs against the fake service, so Stop goes through the actual HTTP
  // wait. Waiting for the one request makes sure Stop lands while it is still open.
  const std::unique_ptr<TFakeAiService> service = StartFakeAiService();
  service->Queue({200, QByteArrayLiteral(R"({"text_response":"late"})"), 120000, false});
  ai->SetQuestionRunner(RunAiQuestion);
  ai->show();
  EXPECT_FALSE(ai->StopButton()->isVisible());
  Ask(QStringLiteral("How many orders are there?"));
  ASSERT_TRUE(ai->RequestRunning());
  EXPECT_TRUE(ai->StopButton()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&service] { return service->Requests().size() == 1; }, kWaitMs));
  QTest::mouseClick(ai->StopButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(ai->StopButton()->isVisible());
  EXPECT_TRUE(ai->SendButton()->isEnabled());
  EXPECT_EQ(ChatLines(), (QStringList{QStringLiteral("user: How many orders are there?"), QStringLiteral("System: Stopped.")}));
  EXPECT_TRUE(QTest::qWaitFor([&service] { return service->Abandoned() == 1; }, kWaitMs));
  // Stopping leaves the service with one abandoned request and sends no second request for a
  // title.
  EXPECT_EQ(service->Requests().size(), 1);  // no title asked for either
}

// Without the address of a service nothing is sent: one notice says what is missing, and its
// button opens the settings.
TEST_F(TAITest, AnUnconfiguredSendSendsNothingAndOffersTheSettings) {
  // With no host, Send shows the notice instead of a box, starts nothing, and keeps the question,
  // even when pressed twice. The setup action sets a host and calls SettingsChanged, which hides
  // the notice so the next Send runs.
  SetAiHost(QString());
  UseRunner(kAnswered);
  int opened = 0;
  ai->SetSetupAction([this, &opened] {
    ++opened;
    SetAiHost(QStringLiteral("http://127.0.0.1:8080"));
    ai->SettingsChanged();
  });
  ai->show();
  Ask(QStringLiteral("Explain SQL table orders"));
  Ask(QStringLiteral("Explain SQL table orders"));
  EXPECT_FALSE(ai->RequestRunning());
  EXPECT_EQ(runs.load(), 0);
  EXPECT_TRUE(ai->Chat()->Messages().empty());
  EXPECT_TRUE(boxes->shown.isEmpty());
  ASSERT_TRUE(ai->SetupNotice()->isVisible());
  EXPECT_EQ(ai->SetupNotice()->findChild<QLabel*>(QStringLiteral("labAiSetup"))->text(),
            QStringLiteral("No AI service is set up: the assistant needs the address of one."));
  EXPECT_EQ(ai->Question()->text(), QStringLiteral("Explain SQL table orders"));
  ASSERT_TRUE(ai->SetupButton()->isVisible());
  QTest::mouseClick(ai->SetupButton(), Qt::LeftButton);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(ai->SetupNotice()->isVisible());
  Ask(QStringLiteral("Explain SQL table orders"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(runs.load(), 1);
}

// An answer that streams in shows as one growing message; Stop keeps what came.
TEST_F(TAITest, AStreamedAnswerGrowsInOneMessageAndStopKeepsIt) {
  // The two partial answers grow one message. Cancel followed by EndPartialAnswer(true) keeps the
  // last partial, parsed into a text block and an sql code block, and the indicator is gone.
  ai->SetQuestionRunner([](const TAISettings&, const QString&, bool, IAiConversationHost& host, TAiFlags& flags) {
    host.StartProcessingAnimation();
    host.ShowPartialAnswer(QStringLiteral("Part"));
    host.ShowPartialAnswer(QStringLiteral("Part one\n```sql\nSELECT 1\n```"));
    flags.cancel = true;  // Stop, as the user would press it
    host.EndPartialAnswer(true);
    return TAiQuestionOutcome{};
  });
  Ask(QStringLiteral("q"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(ChatLines(), (QStringList{QStringLiteral("user: q"), QStringLiteral("AI: Part one|[KÓD (sql)]\r\nSELECT 1\r\n[/KÓD]")}));
  EXPECT_TRUE(ai->ProcessingText().isEmpty());
  // Not stopped: the growing message makes room for the answer.
  ai->ClearChatSafe();
  // EndPartialAnswer(false) drops the growing message, so the later Log gives the only AI reply.
  ai->SetQuestionRunner([](const TAISettings&, const QString&, bool, IAiConversationHost& host, TAiFlags&) {
    host.ShowPartialAnswer(QStringLiteral("Par"));
    host.ShowPartialAnswer(QStringLiteral("Partial"));
    host.EndPartialAnswer(false);
    host.Log(QStringLiteral("AI"), QStringLiteral("Partial answer."));
    return TAiQuestionOutcome{true, QString(), QString()};
  });
  Ask(QStringLiteral("q"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(ChatLines(), (QStringList{QStringLiteral("user: q"), QStringLiteral("AI: Partial answer.")}));
}

// An empty question gets one box, and nothing runs or is logged.
TEST_F(TAITest, AnEmptyQuestionIsNotSent) {
  UseRunner(kAnswered);
  Ask(QString());
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Please enter a question or SQL object."));
  EXPECT_FALSE(ai->RequestRunning());
  EXPECT_TRUE(ai->Chat()->Messages().empty());
  EXPECT_EQ(runs.load(), 0);
}

// Shift+Enter inserts a line break instead of sending. Plain Enter sends the text as typed,
// without adding a break.
TEST_F(TAITest, EnterSendsAndShiftEnterDoesNot) {
  UseRunner(kAnswered);
  ai->Question()->setText(QStringLiteral("q"));
  QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(ai->Question(), &shiftEnter);
  EXPECT_FALSE(ai->RequestRunning());
  const QString typed = ai->Question()->text();
  EXPECT_TRUE(typed.contains(QLatin1Char('\n')));  // Shift+Enter makes a new line
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(ai->Question(), &enter);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(seen[0].question, typed);  // Enter itself added no line
}

// A close asked for during a question is refused and remembered. The close action then runs once,
// when the question ends, and later queries are accepted.
TEST_F(TAITest, ClosingDuringAQuestionClosesAtItsEnd) {
  int closes = 0;
  ai->SetCloseAction([&closes] { ++closes; });
  UseRunner(kAnswered, true);
  Ask(QStringLiteral("q"));
  EXPECT_FALSE(ai->FormCloseQuery());
  EXPECT_EQ(closes, 0);
  gate.release();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(ai->FormCloseQuery());
  EXPECT_TRUE(ai->Closing());
}

// A failed statement is sent as "fix this error: " plus the message, in a new chat with @Routine
// and @Error set. History then holds the new-chat slot and both chats.
TEST_F(TAITest, TheActivityLogHandsOverAFailedStatement) {
  UseRunner(kAnswered);
  Ask(QStringLiteral("earlier question"));
  ASSERT_TRUE(WaitIdle());
  ai->AnalyzeError(QStringLiteral("no such column: nme"), QStringLiteral("select nme from users"));
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].question, QStringLiteral("fix this error: no such column: nme"));
  EXPECT_TRUE(seen[1].isNewChat);  // sent whole, with what we know
  EXPECT_EQ(seen[1].variables, (QList<QPair<QString, QString>>{
                                   {QStringLiteral("@Routine"), QStringLiteral("select nme from users")},
                                   {QStringLiteral("@Error"), QStringLiteral("no such column: nme")}}));
  EXPECT_EQ(ChatLines().value(0), QStringLiteral("user: fix this error: no such column: nme"));
  EXPECT_EQ(ai->TabHistory().Count(), 3);
}

// AddNewByAi runs the "ACTION:_FAKE_FK" question with the table's name and definition.
// CreateTablesByAi only fills in the question, clearing the variables and chat and selecting a new
// chat, without running anything.
TEST_F(TAITest, TheSchemaHandOffs) {
  UseRunner(kAnswered);
  ai->AddNewByAi(QStringLiteral("orders"), QStringLiteral("CREATE TABLE orders"));
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].question, QStringLiteral("ACTION:_FAKE_FK"));
  EXPECT_EQ(seen[0].variables.value(0), (QPair<QString, QString>{QStringLiteral("@TableName"), QStringLiteral("orders")}));
  EXPECT_EQ(seen[0].variables.value(1).second, QStringLiteral("CREATE TABLE orders"));

  ai->CreateTablesByAi();
  EXPECT_EQ(ai->Question()->text(),
            QStringLiteral("Create tables Users, Products, Orders, and OrderItems with appropriate primary keys and "
                           "foreign keys.\r\nThen populate them with realistic sample data."));
  EXPECT_TRUE(ai->Variables().isEmpty());
  EXPECT_TRUE(ai->Chat()->Messages().empty());
  EXPECT_TRUE(ai->TabHistory().NewChatSelected());
  EXPECT_FALSE(ai->RequestRunning());
  EXPECT_EQ(runs.load(), 1);
}

// The hooks stand in for the docking host. DoInvisible stores "don't open on start", and DoVisible
// stores the opposite and hands Panel2 to the show hook; PanelShown answers through the shown
// hook.
TEST_F(TAITest, ShowingAndHidingStoreTheOption) {
  bool shown = false;
  QWidget* docked = nullptr;
  TAI::TDockHooks dock;
  dock.show = [&](QWidget* panel) {
    docked = panel;
    shown = true;
  };
  dock.hide = [&] { shown = false; };
  dock.shown = [&] { return shown; };
  ai->SetDockHooks(dock);
  ai->DoInvisible();
  EXPECT_FALSE(AiOpenOnStart());
  ai->DoVisible();
  EXPECT_TRUE(AiOpenOnStart());
  EXPECT_EQ(docked, ai->Panel2());
  EXPECT_TRUE(ai->PanelShown());
}
}  // namespace

namespace {
// The runner spins until Stopping. Since stopped is already true right after reset, destruction
// must signal the stop and wait for the worker. The Log made after stopping shows nothing.
TEST_F(TAITest, DestroyingTheAssistantMidQuestionStopsTheWorkerFirst) {
  std::atomic<bool> stopped{false};
  ai->SetQuestionRunner([&stopped](const TAISettings&, const QString&, bool, IAiConversationHost& host, TAiFlags& flags) {
    host.StartProcessingAnimation();
    while (!flags.Stopping()) QThread::yieldCurrentThread();
    host.Log(QStringLiteral("AI"), QStringLiteral("too late"));  // nothing once closing
    stopped = true;
    return TAiQuestionOutcome{};
  });
  Ask(QStringLiteral("q"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !ai->ProcessingText().isEmpty(); }, kWaitMs));
  ai.reset();
  EXPECT_TRUE(stopped.load());
}
}  // namespace

namespace {
// Serves the window's thread's events until `condition` holds (or a generous time passed).
template <typename Condition>
bool ServeUntil(Condition condition) {
  // Each poll first serves the calling thread's events, so steps the worker hands to the window
  // thread get run.
  return WaitUntil([&] {
    QCoreApplication::processEvents();
    return condition();
  });
}

// A database step from the worker waits while the window's thread is inside a statement
// (its wait serves events), and runs once that statement has ended.
TEST_F(TAITest, ADatabaseStepWaitsUntilNoStatementRuns) {
  // While the statement scope lives, the worker's database step must wait. 300 ms of served events
  // show it does not run, and it runs once the scope is released.
  std::atomic<bool> ran{false};
  std::atomic<bool> done{false};
  auto statement = std::make_unique<TStatementRunningScope>();
  std::unique_ptr<QThread> worker(QThread::create([&] {
    ai->WithOpenDb([&](TDb*) { ran = true; });
    done = true;
  }));
  worker->start();
  QElapsedTimer served;
  served.start();
  while (served.elapsed() < 300) QCoreApplication::processEvents();  // offers the step come and go
  EXPECT_FALSE(ran.load());
  statement.reset();
  EXPECT_TRUE(ServeUntil([&] { return done.load(); }));
  EXPECT_TRUE(ran.load());
  worker->wait();
}

// Stopping the question ends such a wait with an error instead of running the step.
TEST_F(TAITest, ADatabaseStepWaitingForAStatementEndsWhenTheQuestionStops) {
  std::atomic<bool> ran{false};
  std::atomic<bool> failed{false};
  // The statement stays running for the whole test, so only cancelling can end the worker's wait.
  const TStatementRunningScope statement;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      ai->WithOpenDb([&](TDb*) { ran = true; });
    } catch (const EAiError&) {
      failed = true;
    }
  }));
  worker->start();
  // Cancelling ends the wait by throwing EAiError on the worker, and the step never runs.
  ai->CancelRequest();
  EXPECT_TRUE(ServeUntil([&] { return worker->isFinished(); }));
  EXPECT_TRUE(failed.load());
  EXPECT_FALSE(ran.load());
  worker->wait();
}
}  // namespace
