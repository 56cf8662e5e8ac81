// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A prose block of a chat message: a read-only, word-wrapping text box on a panel in the
// colours of the message's role. A waiting text ("Processing request...") is shown italic
// and blinks.
#include "ai/widgets/TChatBlockControl.h"

#include <QColor>

class QPlainTextEdit;
class QTimer;
class TTextChatBlock;

class TTextBlockControl : public TChatBlockControl {
  Q_OBJECT
public:
  // `block` is not owned; the view rebuilds its controls before a block goes.
  TTextBlockControl(TTextChatBlock* block, const QString& role, QWidget* parent);

  TTextChatBlock* SourceBlock() const { return FSourceBlock; }
  bool IsProcessingMessage() const { return FIsProcessingMessage; }
  QPlainTextEdit* TextMemo() const { return FTextMemo; }
  QColor PanelColor() const;
  // One step of the blinking: the panel swaps between its two colours.
  void BlinkStep();

protected:
  void AdjustHeight() override;

private:
  void ApplyStyle();
  void SetMemoColors(const QColor& base, const QColor& text, bool italic);

  QPlainTextEdit* FTextMemo = nullptr;
  QString FTextValue;
  TTextChatBlock* FSourceBlock;
  QTimer* FBlinkTimer = nullptr;
  QColor FNormalColor;
  QColor FActiveColor;
  bool FIsProcessingMessage;
  QString FRole;
};
