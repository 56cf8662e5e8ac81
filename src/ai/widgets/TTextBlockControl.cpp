// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TTextBlockControl.h"

#include "ai/ChatBlockLook.h"
#include "ai/TChatMessage.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

// FTextValue starts as the block's text, so the first AdjustHeight sees no change. Whether the
// block is a waiting text is decided here, once.
TTextBlockControl::TTextBlockControl(TTextChatBlock* block, const QString& role, QWidget* parent)
    : TChatBlockControl(parent), FTextValue(block->FText), FSourceBlock(block),
      FIsProcessingMessage(IsProcessingText(block->FText)), FRole(role) {
  setObjectName(QStringLiteral("TextBlock"));
  const TChatRoleColors colors = ChatRoleColors(role);
  FNormalColor = colors.normal;
  FActiveColor = colors.active;
  SetPanelColor(FIsProcessingMessage ? FActiveColor : FNormalColor);
  // Only a waiting text blinks. The timer is a child of the control, so it goes when the control
  // is deleted.
  if (FIsProcessingMessage) {
    FBlinkTimer = new QTimer(this);
    FBlinkTimer->setObjectName(QStringLiteral("BlinkTimer"));
    FBlinkTimer->setInterval(kChatBlinkMs);
    connect(FBlinkTimer, &QTimer::timeout, this, &TTextBlockControl::BlinkStep);
    FBlinkTimer->start();
  }
}

QColor TTextBlockControl::PanelColor() const { return palette().color(QPalette::Window); }

// Reads the block's current text each time. The text box is created on the first call; later calls
// replace its text only when the text differed from the last one shown.
void TTextBlockControl::AdjustHeight() {
  const QString text = FSourceBlock->FText;
  if (FTextMemo == nullptr) {
    QFont font(QStringLiteral("Segoe UI"), 10);
    font.setStyleHint(QFont::SansSerif);
    FTextMemo = NewMemo(QStringLiteral("TextMemo"), QStringLiteral("Chat text"), font, text);
    FTextMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTextMemo);
    FTextMemo->show();
  } else if (text != FTextValue) {
    FTextMemo->setPlainText(text);
  }
  FTextValue = text;
  // Before the view gives it a width, the block keeps its height.
  if (width() > 0) {
    // The wrap width leaves room for the scroll bar and the document margin on both sides. For
    // example, 400 - 17 - 2*4 = 375 when the bar is 17 wide and the margin is 4.
    const int textWidth = width() - FTextMemo->verticalScrollBar()->sizeHint().width() -
                          2 * static_cast<int>(FTextMemo->document()->documentMargin());
    setFixedHeight(TextBlockHeight(WrappedLineCount(FTextValue, FTextMemo->font(), textWidth)));
  }
  // Restyling after each adjustment sets the active colour for a waiting text, whatever blink
  // phase it was in.
  ApplyStyle();
}

void TTextBlockControl::SetMemoColors(const QColor& base, const QColor& text, bool italic) {
  if (FTextMemo == nullptr) return;
  QPalette p = FTextMemo->palette();
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::Text, text);
  FTextMemo->setPalette(p);
  QFont font = FTextMemo->font();
  font.setItalic(italic);
  FTextMemo->setFont(font);
}

void TTextBlockControl::ApplyStyle() {
  if (FIsProcessingMessage) {
    SetPanelColor(FActiveColor);
    SetMemoColors(FActiveColor, kProcessingTextColor, true);
  } else {
    SetPanelColor(FNormalColor);
    SetMemoColors(FNormalColor, Qt::black, false);
  }
}

void TTextBlockControl::BlinkStep() {
  // The next colour follows from the current panel colour, so the panel swaps between the two
  // colours at each tick.
  const QColor next = PanelColor() == FNormalColor ? FActiveColor : FNormalColor;
  SetPanelColor(next);
  SetMemoColors(next, kProcessingTextColor, FIsProcessingMessage);
}
