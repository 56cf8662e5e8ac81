// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/TChatMessage.h"

QString TCodeChatBlock::GetFormattedOutput() const {
  // Both values go in through one arg call, so a "%1" or "%2" inside the code is not replaced a
  // second time.
  return QStringLiteral("[KÓD (%1)]\r\n%2\r\n[/KÓD]").arg(FLanguage, FCode);
}

TTextChatBlock* TChatMessage::AddTextBlock(const QString& text) {
  // The message owns the block; the returned pointer stays valid while the block is in FBlocks,
  // since vector growth moves only the unique_ptr.
  auto block = std::make_unique<TTextChatBlock>(text);
  TTextChatBlock* added = block.get();
  FBlocks.push_back(std::move(block));
  return added;
}

TCodeChatBlock* TChatMessage::AddCodeBlock(const QString& language, const QString& code) {
  auto block = std::make_unique<TCodeChatBlock>(language, code);
  TCodeChatBlock* added = block.get();
  FBlocks.push_back(std::move(block));
  return added;
}
