// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While it lives, user input (mouse, keys, wheel, touch, shortcuts, drops, closing a window)
// reaches only the widgets a predicate accepts; Esc anywhere calls the cancel function.
// Typing held back can be kept and handed on afterwards (KeepTyping, Replay).
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

class TStatementInputBlocker : public QObject {
public:
  TStatementInputBlocker(std::function<bool(const QObject*)> accepts, std::function<void()> onEscape);
  ~TStatementInputBlocker() override;
  TStatementInputBlocker(const TStatementInputBlocker&) = delete;
  TStatementInputBlocker& operator=(const TStatementInputBlocker&) = delete;

  // Whether an event of this type is user input that the blocker holds back.
  static bool IsUserInput(int eventType);
  // Typing (text and Backspace, without Ctrl, Alt or Meta) is kept rather than dropped, and
  // so is a click into a text box, as the focus for it (the click itself is dropped).
  void KeepTyping() { keepTyping_ = true; }
  // Gives the focus to the text box clicked last (unless a cell is being edited), then posts
  // the kept keys to where they were going (the box clicked before them, else the focus of
  // then), in their order; a receiver gone since takes nothing. Dropped when not called.
  void Replay();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<bool(const QObject*)> accepts_;
  std::function<void()> onEscape_;
  bool keepTyping_ = false;
  QPointer<QWidget> clickedBox_;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> kept_;
};
