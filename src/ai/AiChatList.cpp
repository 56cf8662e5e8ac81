// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiChatList.h"


namespace {
// Keeps the chat list with the new-chat entry fixed at position 0. A new chat goes in at position
// 1, so the newest comes first, and loaded chats are appended behind it. selected_ indexes
// entries_, and Select ignores an index outside the list.
constexpr int kTitleLength = 50;
}

TAiChatList::TAiChatList() {
  // Entry 0 exists from construction, so Count() is never below 1 and SelectedEntry() always has
  // an element at selected_ 0.
  entries_.push_back({QStringLiteral("[ + ]"), QStringLiteral("New chat"), QString()});
}

void TAiChatList::Select(int index) {
  if (index >= 0 && index < Count()) selected_ = index;
}

bool TAiChatList::CreateNewChat(const QString& question, const QString& id) {
  if (!NewChatSelected()) return false;
  entries_.insert(entries_.begin() + 1, TAiChatEntry{id, ChatTitleOfQuestion(question), QString()});
  selected_ = 1;
  return true;
}

bool TAiChatList::SetTitle(const QString& id, const QString& title) {
  for (size_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i].id.compare(id, Qt::CaseInsensitive) != 0) continue;
    entries_[i].title = title;
    return true;
  }
  return false;
}

void TAiChatList::AppendChat(const TAiChatEntry& entry) { entries_.push_back(entry); }

QString ChatTitleOfQuestion(const QString& question) {
  const QString trimmed = question.trimmed();
  // A 50-character question is kept as it is; a 51-character one becomes its first 50 characters
  // plus "...", 53 in all.
  if (trimmed.size() <= kTitleLength) return trimmed;
  return trimmed.left(kTitleLength) + QStringLiteral("...");
}
