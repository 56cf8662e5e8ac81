// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMainAssistant.h"

#include "ai/AiTestSupport.h"
#include "ai/ChatCodeRun.h"
#include "ai/widgets/TAI.h"
#include "ai/widgets/TChatVCL.h"
#include "foundation/config/AiSettings.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/DemoShopWindow.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TTablesPage.h"
#include "catalog/TTable.h"

#include "data/TData.h"

#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// The tables grid's column that holds the table name, which SelectTable uses to find a table's
// row.
constexpr int kNameCol = 1;
constexpr int kWaitMs = 30000;

// A non-empty AI host is set before the window is built, so the assistant counts as set up; the
// chat directory and the activity log start empty, and the window is made wide enough for the
// assistant's area.
class TMainAssistantTest : public TDemoShopWindowTest {
protected:
  void SetUp() override {
    QDir(TAI::Directory()).removeRecursively();
    SetAiHost(QStringLiteral("https://ai.example.com"));  // a service is set up
    SetAiOpenOnStart(false);
    Log().Reset();
    TDemoShopWindowTest::SetUp();
    main->resize(1200, 700);
  }
  void TearDown() override {
    // Frees any runner still blocked on `gate`, so a held question can finish before the window is
    // destroyed.
    gate.release(100);
    main.reset();
    TDemoShopWindowTest::TearDown();
  }
  TAI* Ai() const { return main->Assistant(); }
  QWidget* Area() const { return main->findChild<QWidget*>(QStringLiteral("PanelAiParent")); }
  QToolBar* ToolBar4() const { return main->findChild<QToolBar*>(QStringLiteral("ToolBar4")); }
  QToolButton* Button(const char* name) const { return main->findChild<QToolButton*>(QLatin1String(name)); }
  void SelectTable(const QString& name) { Page()->Grid().SetCurrent(kNameCol, Page()->RowOfName(name)); }
  // A runner that records the questions and waits for `gate` when `held`.
  void UseRunner(bool held) {
    Ai()->SetQuestionRunner([this, held](const TAISettings&, const QString& question, bool, IAiConversationHost& host,
                                         TAiFlags&) {
      const QList<QPair<QString, QString>> variables = host.Variables();
      started = true;
      if (held) gate.acquire();
      questions << question;
      lastVariables = variables;
      return TAiQuestionOutcome{true, QString(), QString()};
    });
  }
  bool WaitIdle() {
    return QTest::qWaitFor([this] { return !Ai()->RequestRunning(); }, kWaitMs);
  }

  // A QSemaphore starts with zero permits, so a held runner waits in acquire() until the test
  // releases one.
  QSemaphore gate;
  std::atomic<bool> started{false};
  QStringList questions;
  QList<QPair<QString, QString>> lastVariables;
};

TEST_F(TMainAssistantTest, TheDefinitionButtonOpensTheAssistantOnTheTable) {
  main->show();
  EXPECT_TRUE(Area()->isHidden());
  EXPECT_FALSE(ToolBar4()->isHidden());
  SelectTable(QStringLiteral("customers"));
  // Selecting a table sets the assistant's first variable to the table name even while the area
  // stays hidden.
  EXPECT_EQ(Ai()->Variables().value(0).second, QStringLiteral("customers"));
  EXPECT_TRUE(Area()->isHidden());  // the option is off: the area stays hidden

  // The definition button turns the start option on, shows the area in place of ToolBar4, fills in
  // the explain question, and adds the table's CREATE TABLE script as the second variable.
  Button("btnAIDefinition")->click();
  EXPECT_FALSE(Area()->isHidden());
  EXPECT_TRUE(ToolBar4()->isHidden());
  EXPECT_TRUE(Area()->isAncestorOf(Ai()->Panel2()));
  EXPECT_TRUE(AiOpenOnStart());
  EXPECT_EQ(Ai()->Question()->text(), QStringLiteral("Explain SQL table customers"));
  EXPECT_TRUE(Ai()->Variables().value(1).second.contains(QStringLiteral("CREATE TABLE")));

  // With the option set, the next table shows in the open assistant.
  SelectTable(QStringLiteral("orders"));
  EXPECT_EQ(Ai()->Question()->text(), QStringLiteral("Explain SQL table orders"));
  EXPECT_FALSE(Area()->isHidden());

  // ToolButton12 hides the area, brings ToolBar4 back and turns the start option off.
  Button("ToolButton12")->click();
  EXPECT_TRUE(Area()->isHidden());
  EXPECT_FALSE(ToolBar4()->isHidden());
  EXPECT_FALSE(AiOpenOnStart());
  // ToolBar4 is placed against the right edge of PanelMain, reserving at least 40 pixels and never
  // going below 0; with a 1100 pixel panel and a 30 pixel toolbar, x is 1060.
  EXPECT_EQ(ToolBar4()->x(), std::max(main->findChild<QWidget*>(QStringLiteral("PanelMain"))->width() -
                                          std::max(40, ToolBar4()->width()), 0));
}

TEST_F(TMainAssistantTest, TheStartOptionDecidesOnSelectingADatabase) {
  // With the option set before Open, choosing the database shows the area, and @TableName is the
  // first variable.
  SetAiOpenOnStart(true);
  Open();
  EXPECT_FALSE(Area()->isHidden());
  EXPECT_EQ(Ai()->Variables().value(0).first, QStringLiteral("@TableName"));
  Button("ToolButton23")->click();
  EXPECT_TRUE(Area()->isHidden());
  // The second Open leaves the area hidden, so hiding it with ToolButton23 also turned the option
  // off.
  Open();
  EXPECT_TRUE(Area()->isHidden());
}

TEST_F(TMainAssistantTest, TheFillToggleTakesThePageArea) {
  main->show();
  Button("btnAIDefinition")->click();
  auto* splitter = main->findChild<QSplitter*>(QStringLiteral("SplitterAI"));
  // Filling the page collapses the splitter's first pane to zero; the release hook from
  // ChatRunHooks unchecks the toggle and gives the pane its size back.
  Button("ToolButton21")->click();
  EXPECT_EQ(splitter->sizes().value(0), 0);
  ASSERT_TRUE(ChatRunHooks().releaseFillToggle);
  ChatRunHooks().releaseFillToggle();
  EXPECT_FALSE(Button("ToolButton21")->isChecked());
  EXPECT_GT(splitter->sizes().value(0), 0);
  // Hiding leaves the filled state first.
  Button("ToolButton21")->click();
  Button("ToolButton12")->click();
  EXPECT_FALSE(Button("ToolButton21")->isChecked());
}

TEST_F(TMainAssistantTest, ClickingTheDataGridAddsTheSelectedRows) {
  SelectTable(QStringLiteral("customers"));
  TData& data = main->DataPage()->dataMaster();
  // The selection rectangle spans three grid rows, as the expected "customers (3 records)" label
  // counts; the click adds them to the assistant as @SelectedTableRecords, its third variable.
  data.dataGrid->SetCurrent(1, 1, TGridRect{1, 1, 2, 3});
  emit main->DataPage()->dataGridClicked(data);
  EXPECT_EQ(Ai()->Variables().value(2).first, QStringLiteral("@SelectedTableRecords"));
  EXPECT_EQ(Ai()->ObjectLabel()->text(), QStringLiteral("customers (3 records)"));
}

TEST_F(TMainAssistantTest, TheActivityLogHandsAnErrorOver) {
  UseRunner(false);
  // The logged error raises a message box, and answering Yes hands the error to the assistant as a
  // "fix this error:" question, with the SQL as the first variable and @Error as the second.
  boxes->queueAnswer(mrYes);
  Log().AddError(QStringLiteral("no such column: nme"), QStringLiteral("select nme from customers"));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(questions, QStringList{QStringLiteral("fix this error: no such column: nme")});
  EXPECT_EQ(lastVariables.value(0).second, QStringLiteral("select nme from customers"));
  EXPECT_EQ(lastVariables.value(1).first, QStringLiteral("@Error"));
  EXPECT_FALSE(Area()->isHidden());
}

// With no service set up, an error offers no analysis, Send sends nothing and its notice opens
// the options on the AI page.
TEST_F(TMainAssistantTest, WithoutAServiceTheNoticeOpensTheAiPage) {
  UseRunner(false);
  // Clearing the host after SetUp makes the service count as not set up for the rest of the test.
  SetAiHost(QString());
  boxes->queueAnswer(mrOk);
  Log().AddError(QStringLiteral("no such column: nme"), QStringLiteral("select nme from customers"));
  ASSERT_EQ(boxes->shown.size(), 1);
  // The single box shown for the error offers no analysis.
  EXPECT_FALSE(boxes->shown[0].text.contains(QStringLiteral("analyze")));
  main->show();
  Ai()->DoVisible();
  Ai()->Question()->setText(QStringLiteral("Explain SQL table orders"));
  Ai()->btnSendClick();
  // Send refuses to run the question and shows the setup notice instead.
  EXPECT_TRUE(questions.isEmpty());
  ASSERT_TRUE(Ai()->SetupNotice()->isVisible());
  // The scripted dialogs are installed only now, so their handler sees only the options dialog
  // that the notice's button opens.
  auto dialogs = std::make_unique<TScriptedDialogs>();
  TScriptedDialogs* scripted = dialogs.get();
  Platform().setDialogs(std::move(dialogs));
  int page = -1;
  // The handler records which tab the dialog opened on, enters a host, and accepts, so the notice
  // hides once the host is saved.
  scripted->handlers.emplace_back([&page](QObject* dialog) {
    page = dialog->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex();
    dialog->findChild<QLineEdit*>(QStringLiteral("edAiHost"))->setText(QStringLiteral("http://127.0.0.1:8080"));
    return static_cast<int>(QDialog::Accepted);
  });
  QTest::mouseClick(Ai()->SetupButton(), Qt::LeftButton);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(AiHost(), QStringLiteral("http://127.0.0.1:8080"));
  EXPECT_FALSE(Ai()->SetupNotice()->isVisible());
}

// A filter that fails is mended by the assistant on a worker, as a question runs: the window
// stays drawn, Stop shows and ends the wait on a silent service; the filter's own error stands.
TEST_F(TMainAssistantTest, AFilterRepairRunsOnAWorkerAndStopEndsIt) {
  const std::unique_ptr<TFakeAiService> service = StartFakeAiService();
  // The queued response is not meant to arrive while the test waits, so only the Stop button ends
  // the request.
  service->Queue({200, QByteArrayLiteral(R"({"text_response":"id = 1"})"), 120000, false});
  main->show();
  TStringGrid grid;
  TData data(grid);
  TTable* customers = db->GetTableByName(QStringLiteral("customers"));
  ASSERT_NE(customers, nullptr);
  data.SetTable(db, customers);
  data.AssigneDataToGrid(QString(), QString(), std::nullopt, QString());
  bool stopShown = false;
  bool indicatorShown = false;
  // Polls every 10 ms; once exactly one request has reached the service and Stop is visible, it
  // records that Stop and the processing text were showing, then presses Stop once.
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (service->Requests().size() != 1 || !Ai()->StopButton()->isVisible()) return;
    press.stop();
    stopShown = true;
    indicatorShown = !Ai()->ProcessingText().isEmpty();
    QTest::mouseClick(Ai()->StopButton(), Qt::LeftButton);
  });
  press.start(10);
  QString filter = QStringLiteral("no_such_column = 1");
  // RunFilter blocks until the repair ends; because the timer can fire during that call, the UI
  // keeps handling events, and after Stop the filter's own SQL error is thrown while the filter
  // text stays unchanged.
  EXPECT_THROW(data.RunFilter(filter, QString(), false), ESqlError);
  EXPECT_TRUE(stopShown);
  EXPECT_TRUE(indicatorShown);  // and this timer ran during the wait: events went through
  EXPECT_EQ(filter, QStringLiteral("no_such_column = 1"));
  EXPECT_FALSE(Ai()->StopButton()->isVisible());
  EXPECT_FALSE(Ai()->RequestRunning());
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("The assistant did not mend the filter"))) << ActivityLogText().toStdString();
  // The service learns of the dropped request asynchronously, so the test waits for it.
  EXPECT_TRUE(QTest::qWaitFor([&service] { return service->Abandoned() == 1; }, kWaitMs));
}

TEST_F(TMainAssistantTest, ClosingTheWindowDuringAQuestionClosesItAtTheEnd) {
  main->show();
  UseRunner(true);
  // AddNewByAi starts the "ACTION:_FAKE_FK" question, and the held runner blocks inside it until
  // `gate` is released.
  main->AddNewByAi(QStringLiteral("orders"), QStringLiteral("CREATE TABLE orders"));
  ASSERT_TRUE(Ai()->RequestRunning());
  ASSERT_TRUE(QTest::qWaitFor([this] { return started.load(); }, kWaitMs));
  // Closing during a running question is refused and the window stays up; the close is carried out
  // only once the question ends.
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  gate.release();
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(questions, QStringList{QStringLiteral("ACTION:_FAKE_FK")});
}
}  // namespace
