// SPDX-License-Identifier: GPL-3.0-or-later
// The assistant's processing indicator and the members a conversation calls from its worker
// thread: each runs on the window's thread.
#include "ai/AiError.h"
#include "ai/AiResponse.h"
#include "ai/AiVariables.h"
#include "ai/ChatParse.h"
#include "ai/TChatMessage.h"
#include "ai/widgets/TAI.h"
#include "ai/widgets/TChatVCL.h"
#include "catalog/TDb.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/thread/RunOnUiThread.h"
#include "query/widgets/TsqlMemo2.h"

#include <QThread>
#include <QTimer>

namespace {
// Each tick adds one stage of dots: every 600 ms the text moves through no dot, ".", ".." and
// "...", so the cycle repeats every 2.4 s.
constexpr int kProcessingTickMs = 600;
const QString kProcessing = QStringLiteral("Processing request");
}  // namespace

// The work is handed to the window's thread. Stopping first drops any earlier indicator message
// and timer, so only one of each is kept. The timer has this window as parent and is deleted by
// StopProcessingAnimation or the destructor.
void TAI::StartProcessingAnimation() {
  RunOnUiThread([this] {
    if (flags_.closing || !FChatVCL) return;
    StopProcessingAnimation();
    auto message = std::make_unique<TChatMessage>(QStringLiteral("system"));
    message->AddTextBlock(kProcessing);
    FProcessingMessage = FChatVCL->AddMessage(std::move(message));
    FProcessingAnimationStep = 0;
    FProcessingTimer = new QTimer(this);
    FProcessingTimer->setInterval(kProcessingTickMs);
    connect(FProcessingTimer, &QTimer::timeout, this, &TAI::AnimateProcessingMessage);
    FProcessingTimer->start();
  });
}

// Only the first block of the indicator message is changed. The step count modulo 4 gives 0 to 3
// dots; for example, step 5 gives "Processing request.". The view's last message then shows the
// same text.
void TAI::AnimateProcessingMessage() {
  if (!FProcessingMessage || FProcessingMessage->FBlocks.empty() || !FChatVCL) return;
  auto* block = dynamic_cast<TTextChatBlock*>(FProcessingMessage->FBlocks.front().get());
  if (!block) return;
  ++FProcessingAnimationStep;
  const QString text = kProcessing + QString(FProcessingAnimationStep % 4, QLatin1Char('.'));
  block->SetText(text);
  FChatVCL->UpdateLastMessageText(text);
}

// The chat may have been cleared since the indicator was added, leaving FProcessingMessage
// pointing at a removed message. So it is removed only when found among the chat's messages by
// pointer comparison, which never dereferences it.
void TAI::StopProcessingAnimation() {
  RunOnUiThread([this] {
    delete FProcessingTimer;
    FProcessingTimer = nullptr;
    if (FProcessingMessage && FChatVCL) {
      for (const auto& message : FChatVCL->Messages()) {
        if (message.get() != FProcessingMessage) continue;
        FChatVCL->RemoveMessage(FProcessingMessage);
        break;
      }
    }
    FProcessingMessage = nullptr;
  });
}

// An empty string when no indicator is shown.
QString TAI::ProcessingText() const {
  if (!FProcessingMessage || FProcessingMessage->FBlocks.empty()) return QString();
  return FProcessingMessage->FBlocks.front()->GetFormattedOutput();
}

bool TAI::ProcessingTimerActive() const { return FProcessingTimer && FProcessingTimer->isActive(); }

// The lambda writes into a local captured by reference. This relies on RunOnUiThread having run it
// before returning. SelectedChatId, ChatHasMessages and Variables read the window's state the same
// way.
QString TAI::Engine() {
  QString engine;
  RunOnUiThread([this, &engine] {
    if (TDb* db = openDb_ ? openDb_() : nullptr) engine = db->AssistantEngineName();
  });
  return engine;
}

QString TAI::SelectedChatId() {
  QString id;
  RunOnUiThread([this, &id] { id = TabHistory_.SelectedEntry().id; });
  return id;
}

bool TAI::ChatHasMessages() {
  bool has = false;
  // Counts the view's controls, not its messages.
  RunOnUiThread([this, &has] { has = FChatVCL && !FChatVCL->Controls().empty(); });
  return has;
}

// Runs on the calling thread and must be called on the window's thread. The text is parsed into
// blocks by ParseChatGPTResponse before it is added.
void TAI::LogInPlace(const QString& role, const QString& text) {
  if (flags_.closing || !FChatVCL) return;
  auto message = std::make_unique<TChatMessage>(role);
  ParseChatGPTResponse(text, *message);
  FChatVCL->AddMessage(std::move(message));
}

void TAI::Log(const QString& role, const QString& text) {
  RunOnUiThread([this, &role, &text] { LogInPlace(role, text); });
}

void TAI::ClearQuestion() {
  RunOnUiThread([this] { mmQuestion->clear(); });
}

void TAI::ClearChat() {
  RunOnUiThread([this] { ClearChatSafe(); });
}

void TAI::ScrollChatToEnd() {
  RunOnUiThread([this] {
    if (FChatVCL) FChatVCL->ScrollToBottom();
  });
}

// The view's DailyQuota flag lets the notice appear once; a second call finds it set and adds
// nothing.
void TAI::ShowQuotaNotice(const QString& timeText) {
  RunOnUiThread([this, &timeText] {
    if (!FChatVCL || FChatVCL->DailyQuota) return;
    FChatVCL->DailyQuota = true;
    LogInPlace(QStringLiteral("system"), QuotaNoticeText(timeText));
  });
}

// Only pointers are compared, so a message that the chat no longer holds is never dereferenced.
bool TAI::ChatHolds(const TChatMessage* message) const {
  if (message == nullptr || !FChatVCL) return false;
  for (const auto& held : FChatVCL->Messages())
    if (held.get() == message) return true;
  return false;
}

// SetText replaces the text, so each call carries the whole answer so far. The message is updated
// in place only while the chat still holds it and it is still last. On the first chunk, after a
// clear, or once another message follows it, the indicator stops and a fresh "AI" message is
// added.
void TAI::ShowPartialAnswer(const QString& text) {
  RunOnUiThread([this, &text] {
    if (flags_.closing || !FChatVCL) return;
    if (ChatHolds(partialAnswer_) && !partialAnswer_->FBlocks.empty() && FChatVCL->Messages().back().get() == partialAnswer_) {
      if (auto* block = dynamic_cast<TTextChatBlock*>(partialAnswer_->FBlocks.front().get())) block->SetText(text);
      FChatVCL->UpdateLastMessageText(text);
    } else {
      StopProcessingAnimation();
      auto message = std::make_unique<TChatMessage>(QStringLiteral("AI"));
      message->AddTextBlock(text);
      partialAnswer_ = FChatVCL->AddMessage(std::move(message));
    }
    FChatVCL->ScrollToBottom();
  });
}

// The pointer is cleared first, so a later chunk starts a new message. The text is read from the
// first block before the message is removed.
void TAI::EndPartialAnswer(bool keep) {
  RunOnUiThread([this, keep] {
    TChatMessage* message = partialAnswer_;
    partialAnswer_ = nullptr;
    if (!ChatHolds(message)) return;
    const QString text = message->FBlocks.empty() ? QString() : message->FBlocks.front()->GetFormattedOutput();
    FChatVCL->RemoveMessage(message);
    // What came of a stopped answer stays, laid out as any answer (with its code blocks).
    if (keep && !text.isEmpty()) LogInPlace(QStringLiteral("AI"), text);
  });
}

QList<QPair<QString, QString>> TAI::Variables() {
  QList<QPair<QString, QString>> list;
  RunOnUiThread([this, &list] { list = VariablesList(variables_); });
  return list;
}

// On the window's thread the step runs at once, with the open connection or null.
void TAI::WithOpenDb(const std::function<void(TDb*)>& step) {
  if (OnUiThread()) {
    step(openDb_ ? openDb_() : nullptr);
    return;
  }
  // A step handed over from the worker may arrive while the window's thread waits inside
  // something else (a statement, a zip of a backup, a filter repair's request): it must not
  // run a statement or switch the connection in the middle of that, so it waits its turn.
  constexpr unsigned long kRetryMs = 50;
  // Each try is handed to the window's thread. While a statement runs, the try returns without
  // running the step, and the worker sleeps 50 ms before the next one. A stop request ends the
  // wait with EAiError, and the step never runs.
  for (;;) {
    bool ran = false;
    RunOnUiThread([this, &step, &ran] {
      if (StatementRunning()) return;
      ran = true;
      step(openDb_ ? openDb_() : nullptr);
    });
    if (ran) return;
    if (flags_.Stopping()) throw EAiError(QStringLiteral("The question was stopped."));
    QThread::msleep(kRetryMs);
  }
}
