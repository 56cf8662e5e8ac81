// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TChatBlockControl.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

TChatBlockControl::TChatBlockControl(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  // Filling the background is what makes the Window colour set by SetPanelColor show as the
  // panel's colour.
  setAutoFillBackground(true);
}

void TChatBlockControl::SetPanelColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
}

void TChatBlockControl::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Only a new width changes the wrapping; the height that follows is the block's own.
  if (width() == adjustedWidth_) return;
  // The width is recorded before AdjustHeight runs. Its setFixedHeight can raise another resize
  // event, and that event then stops at the width check instead of computing the height again.
  adjustedWidth_ = width();
  AdjustHeight();
}

QPlainTextEdit* TChatBlockControl::NewMemo(const QString& name, const QString& spoken, const QFont& font, const QString& text) {
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(name);
  memo->setAccessibleName(spoken);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);  // only for a text its block cannot hold
  memo->setFont(font);
  memo->setPlainText(text);
  return memo;
}

// Splits the text at CR LF, CR or LF and lays out each paragraph with QTextLayout, wrapping at
// word boundaries or anywhere. The line counts are summed. For example, "ab\n\ncd" gives three
// paragraphs and so at least three lines, because an empty paragraph still counts as one.
int WrappedLineCount(const QString& text, const QFont& font, int width) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  int lines = 0;
  for (const QString& paragraph : text.split(lineBreak)) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    int paragraphLines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // A width of zero or less is laid out as 1 pixel.
      line.setLineWidth(std::max(width, 1));
      ++paragraphLines;
    }
    layout.endLayout();
    // A paragraph that produced no line still takes one line, as an empty line does in the text
    // box.
    lines += std::max(paragraphLines, 1);
  }
  return std::max(lines, 1);
}
