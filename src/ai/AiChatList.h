// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant's list of chats. Entry 0 is the new-chat entry ("[ + ]", "New chat", no
// transcript); entries 1 and up are chats, newest first. One entry is selected: the chat a
// question belongs to.
#include <QString>
#include <vector>

struct TAiChatEntry {
  QString id;          // the chat's identifier
  QString title;
  QString transcript;  // one line group per message
};

class TAiChatList {
public:
  TAiChatList();

  const std::vector<TAiChatEntry>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  int Selected() const { return selected_; }
  void Select(int index);
  bool NewChatSelected() const { return selected_ == 0; }
  TAiChatEntry& SelectedEntry() { return entries_[static_cast<size_t>(selected_)]; }
  const TAiChatEntry& SelectedEntry() const { return entries_[static_cast<size_t>(selected_)]; }

  // Only while the new-chat entry is selected: a chat with the identifier and the question's
  // title goes in at position 1 and is selected. True when one was made.
  bool CreateNewChat(const QString& question, const QString& id);
  // The chat (from position 1 on) whose identifier equals `id` ignoring letter case takes
  // the title. False when there is none.
  bool SetTitle(const QString& id, const QString& title);
  // Appends a chat read from the history files (the selection stays).
  void AppendChat(const TAiChatEntry& entry);

private:
  std::vector<TAiChatEntry> entries_;
  int selected_ = 0;
};

// The starting title of a chat: the first 50 characters of the trimmed question, followed by
// "..." when the trimmed question is longer.
QString ChatTitleOfQuestion(const QString& question);
