// SPDX-License-Identifier: GPL-3.0-or-later
// The assistant's questions: starting one, its worker thread, its end, closing while one runs,
// the hand-offs of other windows, and the chats the questions belong to.
#include "ai/AiChatHistory.h"
#include "ai/AiQuestion.h"
#include "ai/AiQuestionText.h"
#include "ai/AiUserToken.h"
#include "ai/widgets/TAI.h"
#include "ai/widgets/TChatVCL.h"
#include "foundation/Dialogs.h"
#include "foundation/config/AiSettings.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/widgets/StatementInputBlocker.h"
#include "foundation/thread/RunOnUiThread.h"
#include "foundation/thread/RunOnWorker.h"
#include "query/widgets/TsqlMemo2.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <atomic>

namespace {
constexpr int kWorkerWaitMs = 20;
constexpr int kShownErrorChars = 400;  // of an error's text in the chat (an error page may be long)

TAiQuestionOutcome RunQuestion(const TAiQuestionRunner& runner, const TAISettings& settings, const QString& question,
                               bool isNewChat, IAiConversationHost& host, TAiFlags& flags) {
  TAiQuestionOutcome outcome;
  if (flags.cancel || !runner) return outcome;
  try {
    outcome = runner(settings, question, isNewChat, host, flags);
  } catch (const ESqlError& e) {
    outcome = TAiQuestionOutcome{false, QString(), e.Message()};
  } catch (const std::exception& e) {
    outcome = TAiQuestionOutcome{false, QString(), QString::fromUtf8(e.what())};
  }
  return outcome;
}
}  // namespace

TAI::~TAI() {
  flags_.closing = true;
  flags_.cancel = true;
  // A running question ends at its next step; its last steps run here on this thread.
  while (worker_ && !worker_->wait(QDeadlineTimer(kWorkerWaitMs))) QCoreApplication::processEvents();
  delete FProcessingTimer;
  FProcessingTimer = nullptr;
  FProcessingMessage = nullptr;
}

bool TAI::ValidateInput() {
  if (!mmQuestion->text().isEmpty()) return true;
  DlgSprava(QStringLiteral("Please enter a question or SQL object."));
  return false;
}

bool TAI::CreateNewChat(const QString& question) { return TabHistory_.CreateNewChat(question, GetUniqueID()); }

QString TAI::Directory() { return AiHistoryDirectory(); }

void TAI::SaveHistory() {
  RunOnUiThread([this] {
    if (!TabHistory_.NewChatSelected() && FChatVCL)
      TabHistory_.SelectedEntry().transcript = ChatTranscript(FChatVCL->Messages(), FProcessingMessage);
    const QString folder = Directory();
    if (!SaveChatHistory(TabHistory_, folder))
      ::Log().AddErrorLine(QStringLiteral("The chat history could not be saved in ") + folder);
  });
}

void TAI::btnSendClick() {
  if (FRequestRunning || flags_.closing) return;
  DoVisible();
  if (!ValidateInput()) return;
  TAISettings settings;
  if (!LoadAISettings(settings)) return;
  if (!AiConfigured()) {
    // Nothing can be sent: one notice says what is missing, nothing enters the chat.
    pnlAiSetup->show();
    return;
  }
  pnlAiSetup->hide();
  const QString question = mmQuestion->text();
  if (IsAgentQuestion(question) && !TabHistory_.NewChatSelected()) {
    // An agent's run empties the chat it shows: it goes to a chat of its own, so the chat
    // selected keeps its saved transcript.
    ClearChatSafe();
    TabHistory_.Select(0);
  }
  const bool isNewChat = TabHistory_.NewChatSelected();
  CreateNewChat(question);
  const QString chatId = TabHistory_.SelectedEntry().id;
  LogInPlace(QStringLiteral("user"), question);
  BeginRunning();

  QThread* worker = QThread::create([this, runner = runner_, settings, question, isNewChat, chatId] {
    const TAiQuestionOutcome outcome = RunQuestion(runner, settings, question, isNewChat, *this, flags_);
    RunOnUiThread([this, &outcome, &chatId] { FinishQuestion(outcome, chatId); });
  });
  worker->setObjectName(QStringLiteral("AiQuestion"));
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker_ = worker;
  worker->start();
}

void TAI::BeginRunning() {
  FRequestRunning = true;
  flags_.cancel = false;
  stopAsked_ = false;
  btnSend->setEnabled(false);
  btnStop->setEnabled(true);
  btnStop->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TAI::EndRunning() {
  FRequestRunning = false;
  btnStop->hide();
  StopProcessingAnimation();
  QApplication::restoreOverrideCursor();
}

bool TAI::RunStoppable(const std::function<void(const TAiFlags&)>& work) {
  if (FRequestRunning || flags_.closing) return false;
  DoVisible();
  BeginRunning();
  StartProcessingAnimation();
  std::atomic<bool> stop{false};
  try {
    // Nothing but Stop takes input meanwhile (Esc anywhere stops as well): no second command
    // starts inside the one that waits here.
    const TStatementInputBlocker onlyStop(
        [this](const QObject* receiver) { return receiver == btnStop || receiver == btnStop->window()->windowHandle(); },
        [this] { btnStopClick(); });
    RunOnWorker(
        [this, &work] {
          work(flags_);
          return true;
        },
        [this] { return flags_.Stopping(); }, stop);
  } catch (...) {
    EndRunning();
    btnSend->setEnabled(true);
    throw;
  }
  EndRunning();
  btnSend->setEnabled(true);
  const bool stopped = stopAsked_ || flags_.Stopping();
  flags_.cancel = false;
  return !stopped;
}

void TAI::btnStopClick() {
  if (!FRequestRunning) return;
  CancelRequest();
  stopAsked_ = true;
  btnStop->setEnabled(false);  // once is enough; the question ends at its next look
}

void TAI::FinishQuestion(const TAiQuestionOutcome& outcome, const QString& chatId) {
  EndRunning();
  if (FClosePending) {
    FClosePending = false;
    flags_.cancel = false;
    if (closeAction_) {
      closeAction_();
    } else {
      close();
    }
    return;
  }
  if (!outcome.title.isEmpty() && !chatId.isEmpty()) TabHistory_.SetTitle(chatId, outcome.title);
  if (!outcome.success) {
    if (!outcome.error.isEmpty()) {
      // The chat names the cause; the activity log keeps the whole text.
      ::Log().AddErrorLine(QStringLiteral("AI service: ") + outcome.error.simplified());
      QString cause = outcome.error;
      if (cause.size() > kShownErrorChars) cause = cause.left(kShownErrorChars) + QStringLiteral(" ...");
      LogInPlace(QStringLiteral("System"), QStringLiteral("Error receiving response from AI service:\r\n") + cause);
    } else if (!flags_.cancel) {
      LogInPlace(QStringLiteral("System"), QStringLiteral("Error receiving response from AI service."));
    }
  }
  if (stopAsked_) LogInPlace(QStringLiteral("System"), QStringLiteral("Stopped."));
  // The chat's title and last lines reach its file at once.
  SaveHistory();
  btnSend->setEnabled(true);
}

bool TAI::FormCloseQuery() {
  if (FRequestRunning) {
    FClosePending = true;
    flags_.cancel = true;
    return false;
  }
  flags_.closing = true;
  return true;
}

void TAI::PrepareHandOff(const QString& question) {
  DoVisible();
  ClearChatSafe();
  // The hand-off starts a chat of its own, so its context goes with the question.
  TabHistory_.Select(0);
  mmQuestion->setText(question);
  GridVariablesClear();
}

void TAI::AnalyzeError(const QString& message, const QString& statement) {
  if (FRequestRunning || flags_.closing) return;
  PrepareHandOff(FixErrorQuestion(message));
  GridVariablesAdd(QStringLiteral("@Routine"), statement);
  GridVariablesAdd(QStringLiteral("@Error"), message);
  btnSendClick();
}

void TAI::AddNewByAi(const QString& tableName, const QString& tableDefinition) {
  if (FRequestRunning || flags_.closing) return;
  PrepareHandOff(FakeFkQuestion());
  GridVariablesAdd(QStringLiteral("@TableName"), tableName);
  GridVariablesAdd(QStringLiteral("@TableDefinition"), tableDefinition);
  btnSendClick();
}

void TAI::CreateTablesByAi() {
  if (FRequestRunning || flags_.closing) return;
  PrepareHandOff(CreateTablesQuestion());
}
