// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant's chat transcript: a message is a role ("user", "AI", "system", "System",
// "Kestrel", "AGENT") and a sequence of blocks, each either prose or a piece of code with
// its language.
#include <QString>
#include <memory>
#include <vector>

enum TChatBlockType { cbtText = 0, cbtCode = 1 };

class TChatBlock {
public:
  explicit TChatBlock(TChatBlockType blockType) : FBlockType(blockType) {}
  virtual ~TChatBlock() = default;
  TChatBlock(const TChatBlock&) = delete;
  TChatBlock& operator=(const TChatBlock&) = delete;

  virtual QString GetFormattedOutput() const = 0;

  TChatBlockType FBlockType;
};

class TTextChatBlock : public TChatBlock {
public:
  explicit TTextChatBlock(const QString& text) : TChatBlock(cbtText), FText(text) {}
  void SetText(const QString& text) { FText = text; }
  QString GetFormattedOutput() const override { return FText; }

  QString FText;
};

class TCodeChatBlock : public TChatBlock {
public:
  TCodeChatBlock(const QString& language, const QString& code) : TChatBlock(cbtCode), FLanguage(language), FCode(code) {}
  // "[KÓD (language)]" CR LF code CR LF "[/KÓD]".
  QString GetFormattedOutput() const override;

  QString FLanguage;
  QString FCode;
};

class TChatMessage {
public:
  explicit TChatMessage(const QString& role) : FRole(role) {}

  TTextChatBlock* AddTextBlock(const QString& text);
  TCodeChatBlock* AddCodeBlock(const QString& language, const QString& code);

  QString FRole;
  std::vector<std::unique_ptr<TChatBlock>> FBlocks;
};
