// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a conversation with the AI service needs from the assistant around it. The
// conversation runs on a worker thread; it calls these members from there, and each
// implementation runs its work on the window's thread and waits (RunOnUiThread), or runs in
// place when called on that thread. A member may throw; the error reaches the conversation.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class TDb;

class IAiConversationHost {
public:
  virtual ~IAiConversationHost() = default;

  // The driver identifier of the selected connection ("" when none is selected).
  virtual QString Engine() = 0;
  // The identifier of the chat selected in the chat list.
  virtual QString SelectedChatId() = 0;
  // The chat view exists and shows at least one control.
  virtual bool ChatHasMessages() = 0;
  // Adds a chat message with that role; nothing once the assistant is closing.
  virtual void Log(const QString& role, const QString& text) = 0;
  virtual void StartProcessingAnimation() = 0;
  virtual void StopProcessingAnimation() = 0;
  virtual void ClearQuestion() = 0;
  // Empties the chat view (the chat and its history entry stay).
  virtual void ClearChat() = 0;
  virtual void SaveHistory() = 0;
  virtual void ScrollChatToEnd() = 0;
  // An answer that is still arriving: shown in the chat as it grows (one message, updated).
  virtual void ShowPartialAnswer(const QString& text) { (void)text; }
  // The arriving answer is over: its message is removed, or with `keep` (the question was
  // stopped) it stays as the answer's part that came.
  virtual void EndPartialAnswer(bool keep) { (void)keep; }
  // Shows the quota notice with that time text, once per run of the program.
  virtual void ShowQuotaNotice(const QString& timeText) = 0;
  // The context variables in order (name, value).
  virtual QList<QPair<QString, QString>> Variables() = 0;
  // Runs `step` on the window's thread with the open database (nullptr when none is
  // open), and waits for it. Catalog reads and statements happen only inside such a step.
  virtual void WithOpenDb(const std::function<void(TDb*)>& step) = 0;
};
