// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One block of a chat message in the chat view: a borderless panel that paints its own
// background and knows its height for its width.
#include <QFrame>
#include <QMargins>

class QPlainTextEdit;

class TChatBlockControl : public QFrame {
  Q_OBJECT
public:
  explicit TChatBlockControl(QWidget* parent);

  // The space the view keeps around the block (left 8, top 4, right 8, bottom 4).
  static QMargins BlockMargins() { return {8, 4, 8, 4}; }

  // Recomputes the height for the current width.
  void UpdateHeight() { AdjustHeight(); }

protected:
  virtual void AdjustHeight() = 0;
  void SetPanelColor(const QColor& color);
  // A read-only, borderless text box of the block with a vertical scroll bar, in `font`
  // (its family falls back to the style hint's), holding `text`.
  QPlainTextEdit* NewMemo(const QString& name, const QString& spoken, const QFont& font, const QString& text);
  void resizeEvent(QResizeEvent* event) override;

private:
  int adjustedWidth_ = -1;
};

// The wrapped lines `text` takes in `font` at `width` pixels, as a word-wrapping text box
// shows it (one line at least).
int WrappedLineCount(const QString& text, const QFont& font, int width);
