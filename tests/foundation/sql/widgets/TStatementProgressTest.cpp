// The wait of the window's thread for a long statement: the windows keep drawing, user input
// reaches nothing but the progress window, which shows after 300 ms with the elapsed time
// and stops the statement by Cancel or Esc.
#include "foundation/sql/SqlTestSupport.h"

#include "foundation/sql/StatementWait.h"
#include "foundation/sql/widgets/StatementInputBlocker.h"
#include "foundation/sql/widgets/TStatementProgress.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

namespace {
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
  ~TProgressInstalled() { SetStatementWaitHook({}); }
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

TEST(StatementInputBlockerTest, UserInputIsHeldBackAndOtherEventsPass) {
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::MouseButtonPress));
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::KeyPress));
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::Shortcut));
  EXPECT_TRUE(TStatementInputBlocker::IsUserInput(QEvent::Drop));
  EXPECT_FALSE(TStatementInputBlocker::IsUserInput(QEvent::Paint));
  EXPECT_FALSE(TStatementInputBlocker::IsUserInput(QEvent::Timer));
  EXPECT_FALSE(TStatementInputBlocker::IsUserInput(QEvent::Resize));
}
