// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chat history files: the folder "ai/history" under the application-data folder holds
// chat i (from 1, newest first) in "i.txt": line 1 the identifier, line 2 the title, then
// the transcript, with CR LF line breaks.
#include "ai/AiChatList.h"

#include <QString>
#include <memory>
#include <vector>

class TChatMessage;

// The history folder, created when missing.
QString AiHistoryDirectory();
// The transcript of a chat: per message its role + ": " and the blocks' output, each
// message followed by CR LF; `skip` (the processing indicator) is left out.
QString ChatTranscript(const std::vector<std::unique_ptr<TChatMessage>>& messages, const TChatMessage* skip = nullptr);
// Writes every chat of the list (not entry 0) to its file in `folder`, each whole or not at
// all; files numbered beyond the list stay. The title goes on its one line, each run of line
// breaks in it written as a blank. False when a file could not be written: that file keeps
// what it held.
bool SaveChatHistory(const TAiChatList& list, const QString& folder);
// Appends the chats of files 1, 2, … (up to the first missing number) to the list.
void LoadChatHistory(TAiChatList& list, const QString& folder);
