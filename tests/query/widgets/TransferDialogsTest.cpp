// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a query to another computer and receiving it, through the query tabs' commands
// and the two dialogs against a fake relay: the text arrives exactly and can be undone, the
// receiver waits for lines not sent yet, and every failure is told once, stops the timers
// and sends nothing more; closing a dialog gives up its request at once.
#include "query/widgets/Tcloud.h"
#include "query/widgets/Tclouddown.h"
#include "query/widgets/TqueryTab.h"
#include "query/widgets/TsqlMemo2.h"

#include "platform/Platform.h"
#include "support/CaseName.h"
#include "support/FakeRelay.h"
#include "support/ScriptedUi.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// This interval replaces the dialogs' timers, and five of them (100 ms) is the quiet period
// checked by ExpectQuietAfter.
constexpr int kFastMs = 20;

class TransferDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    const TScriptedUi ui = InstallScriptedUi();
    dialogs = ui.dialogs;
    boxes = ui.boxes;
    relay = StartFakeRelay();
  }
  // Message-box texts in the order they were shown.
  QStringList Shown() const {
    QStringList texts;
    for (const auto& box : boxes->shown) texts << box.text;
    return texts;
  }
  // From now on the dialog's end is noted (it may end inside another dialog's wait).
  static void Watch(QDialog* dialog) {
    dialog->setProperty("ended", false);
    // The connection's context is the dialog itself, so the lambda goes away with the dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty("ended", true); });
  }
  // Runs the event loop until the watched dialog has ended; its result.
  static int UntilClosed(QDialog* dialog) {
    // qWaitFor keeps the event loop running for up to 30 s; the result is read after the dialog
    // ends.
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("ended").toBool(); }, 30000)) << "the dialog did not end";
    return dialog->result();
  }
  // The sending dialog's timers made fast (its defaults checked first), its end watched.
  static void Quicken(Tcloud* cloud) {
    Watch(cloud);
    // The default intervals are checked first so that the test notices if they change.
    EXPECT_EQ(cloud->Timer1->interval(), 200);
    EXPECT_EQ(cloud->TimerPing->interval(), 2000);
    cloud->Timer1->setInterval(kFastMs);
    cloud->TimerPing->setInterval(kFastMs);
  }
  static void Quicken(Tclouddown* clouddown) {
    Watch(clouddown);
    EXPECT_EQ(clouddown->Timer1->interval(), 200);
    clouddown->Timer1->setInterval(kFastMs);
  }
  // Counts the sid values the relay recorded for path, one per request that carried sid.
  int CallsTo(const QByteArray& path) const { return static_cast<int>(relay->FieldValues(path, QStringLiteral("sid")).size()); }
  // Whatever the dialog did last, nothing follows: no timer, no cursor, no request.
  void ExpectQuietAfter(const QList<QTimer*>& timers) {
    for (QTimer* timer : timers) EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const int calls = static_cast<int>(relay->Calls().size());
    // No request may arrive during five fast intervals after the timers have stopped.
    QTest::qWait(5 * kFastMs);
    EXPECT_EQ(relay->Calls().size(), calls);
  }

  TScriptedDialogs* dialogs = nullptr;
  TScriptedMessageBoxes* boxes = nullptr;
  std::unique_ptr<TFakeRelay> relay;
};

TEST_F(TransferDialogs, AQueryGoesFromOneTabToAnotherExactlyAndCanBeUndone) {
  // The loop runs once with the relay answering at once and once with a 500 ms delay on each
  // answer.
  for (const int delayMs : {0, 500}) {
    SCOPED_TRACE(delayMs);
    relay->SetDelay(delayMs);
    TqueryTab from;
    TqueryTab to;
    // The text mixes characters that are special in forms and URLs, a doubled quote, blank lines,
    // a tab and non-ASCII letters; it must arrive intact, with \n turned into \r\n.
    from.SetSql(QStringLiteral("SELECT 'a+b & c=%20', 'it''s'\n\n\tWHERE x = 'ľščť ü'"));
    to.SetSql(QStringLiteral("SELECT old"));
    EXPECT_TRUE(from.secondcomputer1->isVisible() && to.anothercomputer1->isVisible());
    EXPECT_EQ(from.secondcomputer1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
    EXPECT_EQ(to.anothercomputer1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    int received = -1;
    int sent = -1;
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(10);
    // The sender's handler clicks upload and then opens the receiver from the other tab. Both
    // dialogs' waits run inside it, so the receiver finishes while the sender's dialog is still
    // open.
    dialogs->handlers.emplace_back([&](QObject* shown) {
      auto* cloud = qobject_cast<Tcloud*>(shown);
      EXPECT_NE(cloud, nullptr);
      Quicken(cloud);
      cloud->btnUpload->click();
      EXPECT_FALSE(cloud->btnUpload->isVisible());
      EXPECT_FALSE(cloud->pnlTop->isHidden());
      // The other computer: Ctrl+F7 with the code and password this one shows.
      dialogs->handlers.emplace_back([&](QObject* other) {
        auto* clouddown = qobject_cast<Tclouddown*>(other);
        Quicken(clouddown);
        // The receiver uses the code and password that the sending dialog shows.
        clouddown->ECode->setText(cloud->ECode->text());
        clouddown->EPassword->setText(cloud->EPassword->text());
        clouddown->btnDownload->click();
        received = UntilClosed(clouddown);
        return received;
      });
      to.anothercomputer1->trigger();
      sent = UntilClosed(cloud);
      return sent;
    });
    from.secondcomputer1->trigger();
    EXPECT_EQ(sent, QDialog::Accepted);
    EXPECT_EQ(received, QDialog::Accepted);
    EXPECT_EQ(to.Sql(), QStringLiteral("SELECT 'a+b & c=%20', 'it''s'\r\n\r\n\tWHERE x = 'ľščť ü'"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Done")});
    // The text has three lines, so three uploads are made, numbered 1 to 3.
    EXPECT_EQ(relay->FieldValues("/ajax-cloud-upload", QStringLiteral("i")), QStringList({"1", "2", "3"}));
    // Asked again only while a line was not there yet: in order, each line until it came.
    QStringList asked = relay->FieldValues("/ajax-cloud-download", QStringLiteral("i"));
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end())) << asked.join(' ').toStdString();
    asked.removeDuplicates();
    EXPECT_EQ(asked, QStringList({"1", "2", "3"}));
    if (delayMs > 0) {
      // More than 50 ticks of the 10 ms clock means over half a second of event processing
      // happened while it waited.
      EXPECT_GT(ticks, 50);  // the window's thread kept running while it waited
    }
    // A single undo restores the old text, so the received query was inserted as one undoable
    // edit.
    to.SqlQuery->undo();
    EXPECT_EQ(to.Sql(), QStringLiteral("SELECT old"));
    boxes->shown.clear();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A new relay is started so the next pass counts only its own calls.
    relay = StartFakeRelay();
  }
}

TEST_F(TransferDialogs, OneLineIsUploadedOnceThenPingsWaitForTheReceiver) {
  Tcloud cloud;
  int result = -1;
  dialogs->handlers.emplace_back([&](QObject*) {
    Quicken(&cloud);
    cloud.btnUpload->click();
    // At least two pings have to arrive before a receiver logs in, which shows the sender keeps
    // waiting after its single upload.
    EXPECT_TRUE(QTest::qWaitFor([this] { return CallsTo("/ajax-cloud-ping") >= 2; }, 30000));
    EXPECT_TRUE(cloud.pbDownload->isHidden());  // nobody has logged in yet
    // The receiving side is driven directly through TTransferRelay and TCloudDownload, without a
    // dialog.
    TTransferRelay net;
    TCloudDownload receiver;
    EXPECT_TRUE(receiver.Login(net, cloud.ECode->text(), cloud.EPassword->text()).Ok());
    EXPECT_TRUE(receiver.Download(net).finished);
    return UntilClosed(&cloud);
  });
  result = cloud.Start(QStringLiteral("SELECT 1"));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(CallsTo("/ajax-cloud-upload"), 1);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("Done")});
  // The progress bar ends at 1, the one line that was downloaded.
  EXPECT_EQ(cloud.pbDownload->value(), 1);
  ExpectQuietAfter({cloud.Timer1, cloud.TimerPing});
}

TEST_F(TransferDialogs, AReceiverStartedFirstAsksForLineOneUntilItComes) {
  TTransferRelay net;
  TCloudUpload sender;
  // The transfer is opened but nothing is uploaded yet, so the receiver asks for a line that is
  // not there.
  sender.Reset(QStringLiteral("SELECT 2"));
  ASSERT_TRUE(sender.Open(net).Ok());
  Tclouddown clouddown;
  dialogs->handlers.emplace_back([&](QObject*) {
    Quicken(&clouddown);
    clouddown.ECode->setText(sender.code);
    clouddown.EPassword->setText(sender.pass);
    clouddown.btnDownload->click();
    EXPECT_FALSE(clouddown.pbDownload->isHidden());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(QTest::qWaitFor([this] { return CallsTo("/ajax-cloud-download") >= 3; }, 30000));
    EXPECT_TRUE(sender.Upload(net).finished);
    return UntilClosed(&clouddown);
  });
  EXPECT_EQ(clouddown.Start(), QDialog::Accepted);
  EXPECT_EQ(clouddown.SourceText(), QStringLiteral("SELECT 2"));
  const QStringList asked = relay->FieldValues("/ajax-cloud-download", QStringLiteral("i"));
  EXPECT_EQ(asked.count(QStringLiteral("1")), asked.size());
  ExpectQuietAfter({clouddown.Timer1});
}

struct TLoginCase {
  const char* name;
  const char* code;
  const char* password;
};

class TransferLoginFields : public TransferDialogs, public ::testing::WithParamInterface<TLoginCase> {};

// Clicking download with a field empty shows one message and leaves the button visible. Cancel
// then ends the dialog as Rejected, and the relay records no call at all.
TEST_P(TransferLoginFields, AnEmptyCodeOrPasswordSendsNothing) {
  Tclouddown clouddown;
  dialogs->handlers.emplace_back([&](QObject*) {
    clouddown.ECode->setText(QString::fromUtf8(GetParam().code));
    clouddown.EPassword->setText(QString::fromUtf8(GetParam().password));
    clouddown.btnDownload->click();
    EXPECT_FALSE(clouddown.btnDownload->isHidden());
    clouddown.btnCancel->click();
    return clouddown.result();
  });
  EXPECT_EQ(clouddown.Start(), QDialog::Rejected);
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("A username and a password are required.")});
  EXPECT_TRUE(relay->Calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferLoginFields,
                         ::testing::Values(TLoginCase{"no code", "", "p1"}, TLoginCase{"no password", "C1", ""}), TCaseName());

TEST_F(TransferDialogs, ALoginAnswerThatIsNoTransferIsShownAndTheEditorKept) {
  TqueryTab tab;
  tab.SetSql(QStringLiteral("SELECT kept"));
  // On the first pass the relay refuses the login normally. On the second, the trouble makes it
  // answer with an HTML page, whose text is shown as it is.
  for (const bool html : {false, true}) {
    if (html) relay->SetTrouble("/ajax-cloud-login", {200, 0, 0, true, false});
    dialogs->handlers.emplace_back([](QObject* shown) {
      auto* clouddown = qobject_cast<Tclouddown*>(shown);
      clouddown->ECode->setText(QStringLiteral("C9"));
      clouddown->EPassword->setText(QStringLiteral("nope"));
      clouddown->btnDownload->click();
      // No download timer starts after a failed login.
      EXPECT_FALSE(clouddown->Timer1->isActive());
      return clouddown->result();
    });
    tab.anothercomputer1Click();
  }
  EXPECT_EQ(Shown(), QStringList({QStringLiteral("Wrong code or password."),
                                  QStringLiteral("<html><body>The relay is resting.</body></html>")}));
  // The editor keeps its text after both failures, and no wait cursor is left behind.
  EXPECT_EQ(tab.Sql(), QStringLiteral("SELECT kept"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TransferDialogs, WithoutAnAllowedAddressTheSettingIsNamedAndNothingSent) {
  // The empty host and the plain http address both produce an error naming the [Transfer] setting,
  // and neither sends any request.
  for (const char* host : {"", "http://relay.example.com"}) {
    WriteTransferHost(QString::fromUtf8(host));
    Tcloud cloud;
    dialogs->handlers.emplace_back([&](QObject*) {
      cloud.btnUpload->click();
      EXPECT_FALSE(cloud.btnUpload->isHidden());
      // The upload button stays and pnlTop stays hidden, so the dialog never moved on to showing a
      // code.
      EXPECT_TRUE(cloud.pnlTop->isHidden());
      return int(QDialog::Rejected);
    });
    cloud.Start(QStringLiteral("SELECT 1"));
  }
  ASSERT_EQ(Shown().size(), 2);
  for (const QString& text : Shown()) {
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Transfer]"))) << text.toStdString();
  }
  EXPECT_TRUE(relay->Calls().isEmpty());
}

struct TSendTrouble {
  const char* name;
  const char* path;
  TRelayTrouble trouble;
  int requests;  // what the relay saw in all
};

class TransferSendTrouble : public TransferDialogs, public ::testing::WithParamInterface<TSendTrouble> {};

TEST_P(TransferSendTrouble, TheErrorIsToldOnceAndNothingFollows) {
  const TSendTrouble& c = GetParam();
  relay->SetTrouble(c.path, c.trouble);
  Tcloud cloud;
  // Each request is limited to 300 ms here.
  cloud.requestLimitMs = 300;
  dialogs->handlers.emplace_back([&](QObject*) {
    Quicken(&cloud);
    cloud.btnUpload->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !boxes->shown.isEmpty(); }, 30000));
    EXPECT_FALSE(cloud.Timer1->isActive() || cloud.TimerPing->isActive());
    cloud.btnClose->click();
    return cloud.result();
  });
  // The two-line text needs more than one upload, so the tests can check that nothing follows the
  // failure. ActualLine stays at 1.
  EXPECT_EQ(cloud.Start(QStringLiteral("a\nb")), QDialog::Rejected);
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error: "))) << Shown()[0].toStdString();
  EXPECT_EQ(cloud.upload.ActualLine, 1);
  ExpectQuietAfter({cloud.Timer1, cloud.TimerPing});
  // A failed opening makes one request. An upload failure makes two: opening plus upload. "relay
  // gone" makes three because of the one resend.
  EXPECT_EQ(relay->Calls().size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferSendTrouble,
    ::testing::Values(TSendTrouble{"500 on opening", "/ajax-cloud-new", {500, 0, 0, false, false}, 1},
                      TSendTrouble{"500 on upload", "/ajax-cloud-upload", {500, 0, 0, false, false}, 2},
                      TSendTrouble{"time-out", "/ajax-cloud-upload", {200, 3000, 0, false, false}, 2},
                      TSendTrouble{"trickling", "/ajax-cloud-upload", {200, 0, 50, false, false}, 2},
                      // The network layer resends once on a connection closed unanswered.
                      TSendTrouble{"relay gone", "/ajax-cloud-upload", {200, 0, 0, false, true}, 3}),
    TCaseName());

TEST_F(TransferDialogs, ADownloadErrorIsToldAndTheDialogCloses) {
  TTransferRelay net;
  TCloudUpload sender;
  sender.Reset(QStringLiteral("x"));
  ASSERT_TRUE(sender.Open(net).Ok());
  relay->SetTrouble("/ajax-cloud-download", {500, 0, 0, false, false});
  Tclouddown clouddown;
  dialogs->handlers.emplace_back([&](QObject*) {
    Quicken(&clouddown);
    clouddown.ECode->setText(sender.code);
    clouddown.EPassword->setText(sender.pass);
    clouddown.btnDownload->click();
    // The dialog is not closed by hand: after the 500 the dialog ends itself as Rejected, with one
    // error and a single download request.
    return UntilClosed(&clouddown);
  });
  EXPECT_EQ(clouddown.Start(), QDialog::Rejected);
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(CallsTo("/ajax-cloud-download"), 1);
  ExpectQuietAfter({clouddown.Timer1});
}

TEST_F(TransferDialogs, ClosingDuringASlowRequestGivesItUpAndTheWindowKeepsDrawing) {
  // The upload answer is held back for 5000 ms, far past the moment the test closes the dialog.
  relay->SetTrouble("/ajax-cloud-upload", {200, 5000, 0, false, false});
  Tcloud cloud;
  int paints = 0;
  // The filter counts paint events and returns false, so painting still goes ahead.
  struct TPaintCounter : QObject {
    int* count;
    explicit TPaintCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  int paintsBefore = -1;
  int requestsWhenClosed = -1;
  dialogs->handlers.emplace_back([&](QObject*) {
    Quicken(&cloud);
    cloud.show();
    cloud.installEventFilter(&counter);
    // Both come while the upload waits for its answer.
    QTimer::singleShot(150, &cloud, [&] {
      paintsBefore = paints;
      cloud.update();
    });
    // Using btnClose as the context drops the timer if the button is destroyed first.
    QTimer::singleShot(400, cloud.btnClose, [&] {
      requestsWhenClosed = static_cast<int>(relay->Calls().size());
      cloud.btnClose->click();
    });
    cloud.btnUpload->click();
    return UntilClosed(&cloud);
  });
  EXPECT_EQ(cloud.Start(QStringLiteral("a\nb")), QDialog::Rejected);
  EXPECT_GE(paintsBefore, 0);
  EXPECT_GT(paints, paintsBefore);
  // The two requests at closing time are the opening and the pending upload. Closing shows no
  // message, the relay sees that one request abandoned, and no further calls follow.
  EXPECT_EQ(requestsWhenClosed, 2);
  EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
  EXPECT_TRUE(WaitUntil([this] { return relay->Abandoned() == 1; }));
  ExpectQuietAfter({cloud.Timer1, cloud.TimerPing});
  EXPECT_EQ(relay->Calls().size(), 2);
}
}  // namespace
