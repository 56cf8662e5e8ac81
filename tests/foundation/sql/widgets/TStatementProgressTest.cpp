// SPDX-License-Identifier: GPL-3.0-or-later
// The wait of the window's thread for a long statement: the windows keep drawing, user input
// reaches nothing but the progress window, which shows after 300 ms with the elapsed time
// and stops the statement by Cancel or Esc.
#include "foundation/sql/SqlTestSupport.h"

#include "foundation/sql/CommandPace.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/widgets/StatementInputBlocker.h"
#include "foundation/sql/widgets/TStatementProgress.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "support/WaitUntil.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>

namespace {
// Runs events until the typing kept during statements has been handed on, and delivered.
void HandOnTyping() {
  EXPECT_TRUE(WaitUntil([] {
    QCoreApplication::processEvents();
    return !TStatementInputBlocker::TypingPending();
  }));
  QCoreApplication::processEvents();
}

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A widget that counts its paint events and its clicks.
class TCountingWidget : public QWidget {
public:
  int paints = 0;
  int clicks = 0;

protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
  void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Installs the window's wait for the test and removes it afterwards.
class TProgressInstalled {
public:
  TProgressInstalled() { TStatementProgress::Install(); }
  ~TProgressInstalled() {
    SetStatementWaitHook({});
    SetCommandBreathHook({});
  }
  TProgressInstalled(const TProgressInstalled&) = delete;
  TProgressInstalled& operator=(const TProgressInstalled&) = delete;
};

template <class Fixture>
class TProgressTest : public Fixture {
protected:
  TProgressInstalled installed_;
  TCountingWidget window_;
  void SetUp() override {
    Fixture::SetUp();
    window_.resize(200, 100);
    window_.show();
  }
};
using TSqliteProgressTest = TProgressTest<TSqliteTest>;
using TMariaDbProgressTest = TProgressTest<TMariaDbTest>;

// What the progress window showed when the test looked at it.
struct TSeen {
  bool shown = false;
  QString statement;
  QString elapsed;
  Clock::time_point cancelledAt;
};

// Once the statement has run `after`, looks at the progress window and clicks its Cancel.
void ClickCancelAfter(int afterMs, TSeen& seen) {
  QTimer::singleShot(afterMs, [&seen] {
    TStatementProgress* progress = TStatementProgress::Current();
    if (!progress) return;
    seen.shown = progress->isVisible();
    seen.statement = progress->findChild<QLabel*>(QStringLiteral("labStatement"))->text();
    seen.elapsed = progress->findChild<QLabel*>(QStringLiteral("labElapsed"))->text();
    seen.cancelledAt = Clock::now();
    QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("btnCancelStatement")), Qt::LeftButton);
  });
}
} // namespace

TEST_F(TSqliteProgressTest, TheProgressWindowShowsTheStatementAndItsCancelStopsIt) {
  TSeen seen;
  ClickCancelAfter(1000, seen);
  runner_.SetText(kSqliteLong);
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlCancelled);
  const auto afterCancel = Clock::now() - seen.cancelledAt;
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.statement.startsWith(QStringLiteral("WITH RECURSIVE n(x)"))) << seen.statement.toStdString();
  EXPECT_TRUE(seen.elapsed.startsWith(QStringLiteral("Elapsed: 0.9")) || seen.elapsed.startsWith(QStringLiteral("Elapsed: 1.")))
      << seen.elapsed.toStdString();
  EXPECT_LT(afterCancel, 2s);
  EXPECT_EQ(TStatementProgress::Current(), nullptr);
  EXPECT_EQ(LogLines().filter(QStringLiteral("/* ERROR: Cancelled after")).size(), 1);
  runner_.SetText(QStringLiteral("select 1"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 1);
}

TEST_F(TSqliteProgressTest, EscAnywhereCancelsOnceTheWindowShows) {
  bool pressed = false;
  QTimer::singleShot(800, [this, &pressed] {
    pressed = TStatementProgress::Current() != nullptr;
    QTest::keyClick(&window_, Qt::Key_Escape);
  });
  runner_.SetText(kSqliteLong);
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlCancelled);
  EXPECT_TRUE(pressed);
}

TEST_F(TSqliteProgressTest, AWindowThatHeldItsPaintingBackIsDrawnAgainDuringALongWait) {
  window_.activateWindow();
  window_.setUpdatesEnabled(false);
  bool drawnAgain = false;
  QTimer::singleShot(800, [this, &drawnAgain] {
    drawnAgain = window_.updatesEnabled();
    QTest::keyClick(&window_, Qt::Key_Escape);
  });
  runner_.SetText(kSqliteLong);
  EXPECT_THROW(runner_.OpenOrExecuteRows(), ESqlCancelled);
  EXPECT_TRUE(drawnAgain);
}

TEST_F(TSqliteProgressTest, AShortStatementShowsNoWindow) {
  bool everShown = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&everShown] { everShown = everShown || TStatementProgress::Current(); });
  probe.start(1);
  runner_.SetText(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) SELECT count(*) FROM n"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 20000);
  EXPECT_FALSE(everShown);
}

TEST_F(TMariaDbProgressTest, WindowsKeepDrawingAndTakeNoClicksDuringAStatement) {
  KESTREL_CONNECT_MARIADB();
  // While the statement runs, the window is asked to redraw every 50 ms and is clicked.
  QTimer ask;
  int clicksSent = 0;
  int paintsBefore = -1;
  bool runningWhenClicked = false;
  QObject::connect(&ask, &QTimer::timeout, [&] {
    if (paintsBefore < 0) paintsBefore = window_.paints;
    window_.update();
    if (clicksSent < 3) {
      runningWhenClicked = StatementRunning();
      QTest::mouseClick(&window_, Qt::LeftButton);
      ++clicksSent;
    }
  });
  ask.start(50);
  runner_.SetText(QStringLiteral("SELECT SLEEP(2)"));
  runner_.Open();
  ask.stop();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 0);
  EXPECT_TRUE(runningWhenClicked);
  EXPECT_EQ(clicksSent, 3);
  EXPECT_EQ(window_.clicks, 0);
  EXPECT_GE(window_.paints - paintsBefore, 10);
  // Afterwards the window takes clicks again.
  QTest::mouseClick(&window_, Qt::LeftButton);
  EXPECT_EQ(window_.clicks, 1);
}

TEST_F(TMariaDbProgressTest, TypingDuringAShortStatementReachesItsBoxAfterwards) {
  KESTREL_CONNECT_MARIADB();
  QLineEdit box(&window_);
  box.show();
  box.setFocus();
  // Three letters, a command key, Enter, a letter and Backspace typed while the statement runs.
  QSignalSpy entered(&box, &QLineEdit::returnPressed);
  QTimer type;
  int typed = 0;
  bool runningWhenTyped = true;
  QObject::connect(&type, &QTimer::timeout, [&] {
    if (typed == 8) return;
    runningWhenTyped = runningWhenTyped && StatementRunning();
    if (typed < 3) QTest::keyClick(&box, static_cast<char>('a' + typed));
    if (typed == 3) QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);  // select all: not replayed
    if (typed == 4) QTest::keyClick(&box, Qt::Key_Return);                  // a command: not replayed
    if (typed == 5) QTest::keyClick(&box, Qt::Key_X);
    if (typed == 6) QTest::keyClick(&box, Qt::Key_Q);
    if (typed == 7) QTest::keyClick(&box, Qt::Key_Backspace);  // typing: replayed
    ++typed;
  });
  type.start(20);
  runner_.SetText(QStringLiteral("SELECT SLEEP(0.3)"));
  runner_.Open();
  type.stop();
  ASSERT_EQ(typed, 8);
  ASSERT_TRUE(runningWhenTyped);
  EXPECT_EQ(box.text(), QString());  // nothing reached it while the statement ran
  HandOnTyping();
  EXPECT_EQ(box.text(), QStringLiteral("abcx"));
  EXPECT_EQ(entered.count(), 0);

  // A long wait keeps them too, once its progress window shows.
  QTimer::singleShot(450, [&box] { QTest::keyClick(&box, 'y'); });
  runner_.SetText(QStringLiteral("SELECT SLEEP(0.6)"));
  runner_.Open();
  HandOnTyping();
  EXPECT_EQ(box.text(), QStringLiteral("abcxy"));

  // A cancelled statement keeps nothing: the keys were typed for a window that went.
  QTimer::singleShot(400, [&box] {
    QTest::keyClick(&box, 'z');
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  runner_.SetText(QStringLiteral("SELECT SLEEP(5)"));
  try {
    runner_.Open();  // the server may end the sleep early rather than fail it
  } catch (const ESqlError&) {  // NOLINT(bugprone-empty-catch): cancelled, as asked
  }
  HandOnTyping();
  EXPECT_EQ(box.text(), QStringLiteral("abcxy"));
}

// A click into a text box during a statement gives it the focus once the statement ends, and
// the typing after the click goes there; a click elsewhere or into a read-only box moves
// nothing. The window system hands clicks and keys to the window, as here.
TEST_F(TMariaDbProgressTest, AClickIntoATextBoxDuringAStatementTakesTheTypingAfterIt) {
  KESTREL_CONNECT_MARIADB();
  QLineEdit first(&window_);
  QLineEdit search(&window_);
  QLineEdit readOnly(&window_);
  readOnly.setReadOnly(true);
  window_.resize(200, 200);
  first.setGeometry(0, 0, 150, 25);
  search.setGeometry(0, 50, 150, 25);
  readOnly.setGeometry(0, 100, 150, 25);
  for (QLineEdit* box : {&first, &search, &readOnly}) box->show();
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  first.setFocus();
  QWindow* window = window_.windowHandle();
  struct TStep {
    QPoint click;  // in the window
    QLineEdit* focusAfter;
    QString firstText, searchText;
  };
  const std::vector<TStep> steps{
      {search.geometry().center(), &search, QStringLiteral("a"), QStringLiteral("bc")},
      {QPoint(180, 180), &search, QStringLiteral("a"), QStringLiteral("bcbc")},    // the window: nothing moves
      {readOnly.geometry().center(), &search, QStringLiteral("a"), QStringLiteral("bcbcbc")},
      {first.geometry().center(), &first, QStringLiteral("abc"), QStringLiteral("bcbcbc")},
  };
  int index = 0;
  for (const TStep& step : steps) {
    SCOPED_TRACE(index++);
    QTimer::singleShot(50, [&] {
      if (index == 1) QTest::keyClick(window, 'a');  // before the click: where the focus is
      QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, step.click);
      QTest::keyClick(window, 'b');
      QTest::keyClick(window, 'c');
    });
    runner_.SetText(QStringLiteral("SELECT SLEEP(0.15)"));
    runner_.Open();
    HandOnTyping();
    EXPECT_EQ(QApplication::focusWidget(), step.focusAfter);
    EXPECT_EQ(first.text(), step.firstText);
    EXPECT_EQ(search.text(), step.searchText);
  }
}

// A command running short statements one after another: every 100 ms of it (on the clock
// seam) the window gets its events, user input held back; Esc stops the command's next
// statement, and the command after it runs as usual.
class TSqliteCommandPaceTest : public TSqliteProgressTest {
protected:
  void SetUp() override {
    TSqliteProgressTest::SetUp();
    auto clock = std::make_unique<TScriptedClock>();
    clock_ = clock.get();
    Platform().setClock(std::move(clock));
    // The statements wait without drawing, so the window gets its events in the breaths
    // alone: on a busy machine a short statement can outlast the wait's quick look, and a
    // drawing wait would let the ticker run many more times.
    SetStatementWaitHook({});
    QObject::connect(&ticker_, &QTimer::timeout, [this] { ++ticks_; });
    ticker_.start(0);
    // No command runs yet: one an earlier test left running ends first, or its pace (taken
    // on that test's clock) would hold back this test's breaths.
    EXPECT_TRUE(WaitUntil([] {
      QCoreApplication::processEvents();
      return !CommandRunning();
    }));
    ticks_ = 0;
  }
  // One short statement that takes `ms` on the clock.
  void Statement(int ms) {
    clock_->advanceMs(ms);
    runner_.SetText(QStringLiteral("select 1"));
    runner_.Open();
  }

  TScriptedClock* clock_ = nullptr;
  QTimer ticker_;
  int ticks_ = 0;
};

TEST_F(TSqliteCommandPaceTest, AStatementLoopLetsTheWindowBreatheEveryHundredMs) {
  QCoreApplication::postEvent(&window_, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
  const int paintsBefore = window_.paints;
  for (int i = 0; i < 40; ++i) {
    window_.update();
    Statement(30);  // 1.2 s in all: a breath after every fourth statement
  }
  EXPECT_GE(ticks_, 9);
  EXPECT_LE(ticks_, 12);
  EXPECT_GE(window_.paints - paintsBefore, 9);
  EXPECT_EQ(window_.clicks, 0);  // the click waited for nothing: it was held back

  // Quick statements do not breathe at all.
  QCoreApplication::processEvents();
  ticks_ = 0;
  for (int i = 0; i < 40; ++i) Statement(0);
  EXPECT_EQ(ticks_, 0);
}

// Typing between the statements of a command is kept, as during one statement, and reaches
// its box once the command is over; Esc drops it with the command.
TEST_F(TSqliteCommandPaceTest, TypingBetweenTheStatementsReachesItsBoxAfterTheCommand) {
  QLineEdit box(&window_);
  box.show();
  const auto type = [&box](Qt::Key key, const char* text) {
    QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text)));
  };
  for (int i = 0; i < 12; ++i) {
    if (i == 2) {
      type(Qt::Key_A, "a");
      type(Qt::Key_B, "b");
    }
    Statement(30);
    EXPECT_EQ(box.text(), QString());  // nothing while the command runs
  }
  EXPECT_TRUE(WaitUntil([&box] {
    QCoreApplication::processEvents();
    return box.text() == QStringLiteral("ab");
  }));

  try {
    for (int i = 0; i < 12; ++i) {
      if (i == 2) {
        type(Qt::Key_C, "c");
        QCoreApplication::postEvent(&window_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      }
      Statement(30);
    }
  } catch (const ESqlCancelled&) {  // NOLINT(bugprone-empty-catch): stopped, as asked
  }
  HandOnTyping();
  EXPECT_EQ(box.text(), QStringLiteral("ab"));
}

// A click into a text box between the statements of a command moves the focus only once the
// command is over (its handlers may not run in the middle of it), and the typing after the
// click goes there; a box hidden meanwhile, or one behind a modal window shown at the end,
// takes neither, and the typing meant for it is dropped.
TEST_F(TSqliteCommandPaceTest, AClickBetweenTheStatementsMovesTheFocusOnceTheCommandIsOver) {
  QLineEdit first(&window_);
  QLineEdit box(&window_);
  first.setGeometry(0, 0, 100, 25);
  box.setGeometry(0, 50, 100, 25);
  first.show();
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  struct TCase {
    const char* name;
    bool hideBox;
    bool modalAfter;
  };
  for (const TCase& c : {TCase{"handed on", false, false}, TCase{"hidden box", true, false}, TCase{"modal window", false, true}}) {
    SCOPED_TRACE(c.name);
    box.clear();
    box.show();
    first.setFocus();
    bool focusMovedMeanwhile = false;
    for (int i = 0; i < 12; ++i) {
      if (i == 2) {
        QCoreApplication::postEvent(&box, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&first, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
      }
      Statement(30);
      focusMovedMeanwhile = focusMovedMeanwhile || QApplication::focusWidget() == &box;
    }
    QDialog dialog(&window_);
    if (c.modalAfter) {
      dialog.setModal(true);
      dialog.show();
    }
    if (c.hideBox) box.hide();
    HandOnTyping();
    EXPECT_FALSE(focusMovedMeanwhile);
    const bool handedOn = !c.hideBox && !c.modalAfter;
    EXPECT_EQ(box.text(), handedOn ? QStringLiteral("x") : QString());
    EXPECT_EQ(first.text(), QString());  // typed after the click: meant for the box
    EXPECT_EQ(box.hasFocus(), handedOn);
    dialog.close();
  }
}

// A key the user types once the command is over but before the kept typing is handed on
// comes after it: the kept keys go first.
TEST_F(TSqliteCommandPaceTest, TypingAfterTheCommandComesAfterWhatWasKept) {
  QLineEdit box(&window_);
  box.show();
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  box.setFocus();
  for (int i = 0; i < 6; ++i) {
    if (i == 2) QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    Statement(30);
  }
  ASSERT_TRUE(TStatementInputBlocker::TypingPending());
  QTest::keyClick(window_.windowHandle(), 'b');  // through the window system, as a person types
  HandOnTyping();
  EXPECT_EQ(box.text(), QStringLiteral("ab"));
}

TEST_F(TSqliteCommandPaceTest, EscStopsTheLoopAtItsNextStatement) {
  int ran = 0;
  QString message;
  try {
    for (; ran < 100; ++ran) {
      if (ran == 20) QCoreApplication::postEvent(&window_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      Statement(30);
    }
  } catch (const ESqlCancelled& e) {
    message = e.Message();
  }
  EXPECT_GT(ran, 20);
  EXPECT_LE(ran, 25);
  EXPECT_TRUE(message.contains(QStringLiteral("Stopped by the user (Esc)"))) << message.toStdString();
  // What the command runs while it unwinds runs.
  runner_.SetText(QStringLiteral("select 2"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 2);

  // Esc after the last statement is forgotten once the command has ended.
  QCoreApplication::postEvent(&window_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Statement(200);
  EXPECT_TRUE(WaitUntil([] {
    QCoreApplication::processEvents();
    return !CommandRunning();
  }));
  EXPECT_NO_THROW(Statement(0));
}

TEST(StatementInputBlockerTest, UserInputIsHeldBackAndOtherEventsPass) {
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::MouseButtonPress));
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::KeyPress));
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::Shortcut));
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::Drop));
  EXPECT_FALSE(TStatementInputBlocker::IsUserInput(QEvent::Paint));
  EXPECT_FALSE(TStatementInputBlocker::IsUserInput(QEvent::Timer));
  EXPECT_FALSE(TStatementInputBlocker::IsUserInput(QEvent::Resize));
}
