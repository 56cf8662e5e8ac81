// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a transfer against a fake relay over real HTTP: the text arrives exactly, in
// order, every line once; a receiver that starts first waits for line 1; failures leave the
// state as it was and nothing is sent where the address is not allowed.
#include "platform/Platform.h"
#include "platform/scripted/ScriptedHttp.h"
#include "query/transfer/TCloudDownload.h"
#include "query/transfer/TCloudUpload.h"
#include "support/CaseName.h"
#include "support/FakeRelay.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {
// The text as typed, with \n breaks; kArrived below is the same text with \r\n breaks. The +, &,
// =, %20, doubled quote, tab and non-ASCII letters arrive unchanged.
const QString kSent = QStringLiteral("SELECT 'a+b & c=%20', 'it''s'\n\n\tWHERE x = 'ľščť ü'");
const QString kArrived = QStringLiteral("SELECT 'a+b & c=%20', 'it''s'\r\n\r\n\tWHERE x = 'ľščť ü'");

// Each test starts its own fake relay. net carries the limits and cancel check passed to every
// step, and sender and receiver are the two ends of one transfer.
class TransferSteps : public ::testing::Test {
protected:
  void SetUp() override { relay = StartFakeRelay(); }
  // Opens a transfer of `text` and logs the receiver in.
  void OpenAndLogIn(const QString& text) {
    sender.Reset(text);
    ASSERT_TRUE(sender.Open(net).Ok());
    receiver.Reset();
    // The receiver logs in with the code and pass that Open gave the sender, so Open must succeed
    // first.
    ASSERT_TRUE(receiver.Login(net, sender.code, sender.pass).Ok());
  }

  std::unique_ptr<TFakeRelay> relay;
  TTransferRelay net;
  TCloudUpload sender;
  TCloudDownload receiver;
};

TEST_F(TransferSteps, TheTextArrivesExactlyEveryLineOnceInOrder) {
  OpenAndLogIn(kSent);
  // kSent has two \n breaks, so it has three lines; the receiver learns the same count at login.
  EXPECT_EQ(sender.SourceLines, 3);
  EXPECT_EQ(receiver.SourceLines, 3);
  EXPECT_EQ(receiver.sid, sender.sid);
  TTransferStep sent;
  // Upload is called until it reports finished. The relay afterwards shows one upload request per
  // line, numbered 1 to 3.
  while (!sent.finished) {
    sent = sender.Upload(net);
    ASSERT_TRUE(sent.Ok()) << sent.error.toStdString();
    EXPECT_GE(sent.progress, 0);  // the receiver is logged in: its progress shows
  }
  TTransferStep fetched;
  while (!fetched.finished) {
    fetched = receiver.Download(net);
    ASSERT_TRUE(fetched.Ok()) << fetched.error.toStdString();
    // The download starts only after all three lines are on the relay, so every step reports
    // progress 3.
    EXPECT_EQ(fetched.progress, 3);
  }
  EXPECT_EQ(receiver.SourceText, kArrived);
  EXPECT_EQ(relay->FieldValues("/ajax-cloud-upload", QStringLiteral("i")), QStringList({"1", "2", "3"}));
  EXPECT_EQ(relay->FieldValues("/ajax-cloud-download", QStringLiteral("i")), QStringList({"1", "2", "3"}));
  // The opening request told the relay the line count, lines=3.
  EXPECT_EQ(relay->FieldValues("/ajax-cloud-new", QStringLiteral("lines")), QStringList{"3"});
  // Once everything has been downloaded, the sender's Ping reports finished with progress 3.
  const TTransferStep ping = sender.Ping(net);
  EXPECT_TRUE(ping.finished);
  EXPECT_EQ(ping.progress, 3);
}

TEST_F(TransferSteps, AReceiverThatStartsFirstAsksForLineOneUntilItIsThere) {
  OpenAndLogIn(QStringLiteral("SELECT 1"));
  for (int i = 0; i < 3; ++i) {
    const TTransferStep step = receiver.Download(net);
    EXPECT_TRUE(step.Ok() && step.waiting && !step.finished);
    EXPECT_EQ(receiver.ActualLine, 1);
  }
  const TTransferStep ping = sender.Ping(net);
  // Nothing has been received yet, so the ping reports progress 0 and is not finished.
  EXPECT_EQ(ping.progress, 0);
  EXPECT_FALSE(ping.finished);
  // The single line goes up in one Upload call.
  EXPECT_TRUE(sender.Upload(net).finished);
  const TTransferStep last = receiver.Download(net);
  EXPECT_TRUE(last.finished && !last.waiting);
  EXPECT_EQ(receiver.SourceText, QStringLiteral("SELECT 1"));
  EXPECT_EQ(relay->FieldValues("/ajax-cloud-download", QStringLiteral("i")), QStringList({"1", "1", "1", "1"}));
  EXPECT_TRUE(sender.Ping(net).finished);
}

// name feeds the test name through TCaseName; path is the relay endpoint that gets the trouble.
struct TTroubleCase {
  const char* name;
  const char* path;
  TRelayTrouble trouble;
  const char* error;  // part of the error shown
};

class TransferStepTrouble : public TransferSteps, public ::testing::WithParamInterface<TTroubleCase> {};

TEST_P(TransferStepTrouble, AFailedUploadCountsNothing) {
  const TTroubleCase& c = GetParam();
  sender.Reset(QStringLiteral("a\nb"));
  ASSERT_TRUE(sender.Open(net).Ok());
  relay->SetTrouble(c.path, c.trouble);
  // The limit is shortened to 400 ms so that the 3000 ms delay and the trickling answer fail
  // quickly; their error says "within 0.4 s".
  net.totalLimitMs = 400;
  const TTransferStep step = sender.Upload(net);
  EXPECT_EQ(step.outcome, TStepOutcome::Failed);
  EXPECT_TRUE(step.error.contains(QString::fromUtf8(c.error))) << step.error.toStdString();
  EXPECT_EQ(sender.ActualLine, 1);
  relay->ClearTrouble();
  net.totalLimitMs = TTransferRelay::kTotalLimitMs;
  EXPECT_TRUE(sender.Upload(net).Ok());
  EXPECT_EQ(sender.ActualLine, 2);
  // Line 1 again (the network layer itself resends once on a connection closed unanswered).
  const QStringList lines = relay->FieldValues("/ajax-cloud-upload", QStringLiteral("i"));
  EXPECT_EQ(lines.count(QStringLiteral("1")), lines.size()) << lines.join(' ').toStdString();
}

// The "no answer" case expects "", which any error contains, so it only checks that the outcome is
// Failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferStepTrouble,
    ::testing::Values(TTroubleCase{"status 500", "/ajax-cloud-upload", {500, 0, 0, false, false}, "500"},
                      TTroubleCase{"redirect", "/ajax-cloud-upload", {302, 0, 0, false, false}, "302"},
                      TTroubleCase{"no answer", "/ajax-cloud-upload", {200, 0, 0, false, true}, ""},
                      TTroubleCase{"too late", "/ajax-cloud-upload", {200, 3000, 0, false, false}, "within 0.4 s"},
                      TTroubleCase{"trickling", "/ajax-cloud-upload", {200, 0, 60, false, false}, "within 0.4 s"}),
    TCaseName());

TEST_F(TransferSteps, AnswersThatDoNotReadAreShownCut) {
  // Trouble with its fourth flag set on the opening endpoint gives an answer that does not read;
  // its text is kept in step.answer.
  relay->SetTrouble("/ajax-cloud-new", {200, 0, 0, true, false});
  sender.Reset(QStringLiteral("x"));
  TTransferStep step = sender.Open(net);
  EXPECT_EQ(step.outcome, TStepOutcome::Unreadable);
  EXPECT_TRUE(step.answer.contains(QStringLiteral("The relay is resting."))) << step.answer.toStdString();
  // A failed Open leaves no sid.
  EXPECT_TRUE(sender.sid.isEmpty());
  relay->ClearTrouble();
  ASSERT_TRUE(sender.Open(net).Ok());
  step = receiver.Login(net, sender.code, QStringLiteral("wrong"));
  EXPECT_EQ(step.outcome, TStepOutcome::Unreadable);
  EXPECT_EQ(step.answer, QStringLiteral("Wrong code or password."));
  // A rejected login leaves SourceLines at -1.
  EXPECT_EQ(receiver.SourceLines, -1);
  relay->SetTrouble("/ajax-cloud-login", {500, 0, 0, false, false});
  // A 500 status on login counts as Failed rather than Unreadable.
  EXPECT_EQ(receiver.Login(net, sender.code, sender.pass).outcome, TStepOutcome::Failed);
}

TEST_F(TransferSteps, ARelayThatIsDownIsAnError) {
  quint16 port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  WriteTransferHost(QStringLiteral("http://127.0.0.1:%1").arg(port));
  sender.Reset(QStringLiteral("x"));
  const TTransferStep step = sender.Open(net);
  EXPECT_EQ(step.outcome, TStepOutcome::Failed);
  EXPECT_FALSE(step.error.isEmpty());
}

TEST_F(TransferSteps, TheCancelCheckEndsAWaitingRequestAtOnce) {
  // The opening endpoint answers only after 5000 ms.
  relay->SetTrouble("/ajax-cloud-new", {200, 5000, 0, false, false});
  QElapsedTimer clock;
  clock.start();
  // The cancel check turns true after 100 ms, well before that answer comes.
  const TTransferRelay closing([&clock] { return clock.elapsed() > 100; });
  sender.Reset(QStringLiteral("x"));
  const TTransferStep step = sender.Open(closing);
  // A cancelled step has no error text and leaves no sid.
  EXPECT_EQ(step.outcome, TStepOutcome::Cancelled);
  EXPECT_TRUE(step.error.isEmpty());
  EXPECT_TRUE(sender.sid.isEmpty());
  // WaitUntil polls because the relay may notice the dropped request a little later.
  EXPECT_TRUE(WaitUntil([this] { return relay->Abandoned() == 1; }));
}

struct THostCase {
  const char* name;
  const char* host;
  const char* message;
};

class TransferHostRule : public ::testing::TestWithParam<THostCase> {};

TEST_P(TransferHostRule, NothingIsSentWithoutAnAllowedAddress) {
  auto http = std::make_unique<TScriptedHttp>();
  // The raw pointer is taken before ownership moves to the platform, so the requests can be
  // checked afterwards.
  const TScriptedHttp* recorded = http.get();
  Platform().setHttp(std::move(http));
  WriteTransferHost(QString::fromUtf8(GetParam().host));
  TCloudUpload sender;
  sender.Reset(QStringLiteral("x"));
  const TTransferStep step = sender.Open(TTransferRelay());
  EXPECT_EQ(step.outcome, TStepOutcome::Failed);
  EXPECT_TRUE(step.error.contains(QString::fromUtf8(GetParam().message))) << step.error.toStdString();
  EXPECT_TRUE(step.error.contains(QStringLiteral("\"Host\" in section [Transfer] of config.ini"))) << step.error.toStdString();
  // No request at all was recorded.
  EXPECT_TRUE(recorded->requests.isEmpty());
}

// Both an empty host and plain http to a non-loopback host are refused before anything is sent.
INSTANTIATE_TEST_SUITE_P(Cases, TransferHostRule,
                         ::testing::Values(THostCase{"empty", "", "The address of the relay service is not set"},
                                           THostCase{"http off loopback", "http://relay.example.com", "must be reached over https"}),
                         TCaseName());

TEST(TransferHostRuleAllowed, ABareHostIsHttps) {
  auto http = std::make_unique<TScriptedHttp>();
  const TScriptedHttp* recorded = http.get();
  // The scripted answer gives sid as the number 3.
  http->responses.push_back({200, R"({"code":"1","pass":"2","sid":3})", QString()});
  Platform().setHttp(std::move(http));
  // A bare host with a trailing slash becomes https, with no doubled slash before the path.
  WriteTransferHost(QStringLiteral("relay.example.com/"));
  TCloudUpload sender;
  sender.Reset(QStringLiteral("a\nb"));
  EXPECT_TRUE(sender.Open(TTransferRelay()).Ok());
  ASSERT_EQ(recorded->requests.size(), 1);
  EXPECT_EQ(recorded->requests[0].url, QStringLiteral("https://relay.example.com/ajax-cloud-new?lines=2"));
  EXPECT_EQ(recorded->requests[0].method, QStringLiteral("GET"));
  EXPECT_EQ(sender.sid, QStringLiteral("3"));  // a number reads as text
}
}  // namespace
