// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatParse.h"

#include "ai/TChatMessage.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString kFence = QStringLiteral("```");

// Only CR, LF and spaces are cut from the end. Tabs and anything at the start stay, so a code
// block's first-line indentation is kept.
QString WithoutTrailingBreaks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == QLatin1Char('\r') || text[end - 1] == QLatin1Char('\n') || text[end - 1] == QLatin1Char(' ')))
    --end;
  return text.left(end);
}

class TBlockSplitter {
public:
  explicit TBlockSplitter(TChatMessage& message) : message_(message) {}

  void Line(const QString& line) {
    // A fence is any line that begins with ``` after trimming. Every other line, blank ones too,
    // is buffered with CR LF.
    if (!line.trimmed().startsWith(kFence)) {
      buffer_ += line + QStringLiteral("\r\n");
      return;
    }
    // Flushing before the toggle stores the buffered lines as the kind, code or prose, they were
    // gathered under.
    Flush();
    if (inCode_) {
      inCode_ = false;
      language_.clear();
      return;
    }
    inCode_ = true;
    // The language is whatever follows the opening fence on its line: "```sql" gives "sql". Text
    // after a closing fence is dropped.
    language_ = line.trimmed().mid(kFence.size()).trimmed();
    if (language_.isEmpty()) language_ = QStringLiteral("text");
  }

  // Runs at each fence and once at the end, so a code fence that is never closed still yields a
  // code block.
  void Flush() {
    const QString text = WithoutTrailingBreaks(buffer_);
    buffer_.clear();
    if (text.isEmpty()) return;
    if (inCode_) {
      message_.AddCodeBlock(language_, text);
    } else {
      message_.AddTextBlock(text);
    }
  }

private:
  TChatMessage& message_;
  QString buffer_;
  QString language_;
  bool inCode_ = false;
};
} // namespace

QString NormalizeMarkdownCodeBlocks(const QString& text) {
  if (text.trimmed().isEmpty()) return QString();
  QString out;
  out.reserve(text.size() + 8);
  bool lineStart = true;
  qsizetype i = 0;
  while (i < text.size()) {
    // Detection is purely textual. Example: "see ```sql" becomes "see \r\n\r\n```sql". Because
    // lineStart is false right after a fence, "``````" becomes "```\r\n\r\n```".
    if (text.mid(i, kFence.size()) == kFence) {
      if (!lineStart) out += QStringLiteral("\r\n\r\n");
      out += kFence;
      lineStart = false;
      i += kFence.size();
      continue;
    }
    const QChar c = text[i];
    out += c;
    lineStart = c == QLatin1Char('\r') || c == QLatin1Char('\n');
    ++i;
  }
  return out;
}

void ParseChatGPTResponse(const QString& raw, TChatMessage& message) {
  if (raw.trimmed().isEmpty()) return;
  // All three line-ending styles split, so mixed endings in one answer yield the same lines.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  TBlockSplitter splitter(message);
  for (const QString& line : NormalizeMarkdownCodeBlocks(raw).split(lineBreak)) splitter.Line(line);
  // Stores whatever follows the last fence.
  splitter.Flush();
}
