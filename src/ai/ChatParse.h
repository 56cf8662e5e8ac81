// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting a chat text into prose and code blocks at Markdown code fences ("```").
#include <QString>

class TChatMessage;

// Every fence starts a line of its own: a fence inside a line gets two CR LF pairs before
// it. A blank text gives an empty text.
QString NormalizeMarkdownCodeBlocks(const QString& text);

// Appends the blocks of `raw` to `message`: prose between fences becomes text blocks, the
// lines between a fence and the next (or the end) a code block with the fence's language
// ("text" when it names none). Blocks that are empty once trailing line breaks and blanks
// are removed are left out; a blank text adds nothing.
void ParseChatGPTResponse(const QString& raw, TChatMessage& message);
