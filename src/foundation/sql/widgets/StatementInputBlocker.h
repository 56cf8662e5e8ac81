// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While it lives, user input (mouse, keys, wheel, touch, shortcuts, drops, closing a window)
// reaches only the widgets a predicate accepts; Esc anywhere calls the cancel function.
// Typing held back can be kept and handed on afterwards (KeepTyping, Replay).
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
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
  // so is a click into a text box, as the focus for the typing after it (the click itself is
  // dropped).
  void KeepTyping();
  // Hands what was kept on once no statement and no command runs, or at the user's first
  // input outside a statement (the statements of one command keep into one queue): the box
  // clicked last takes the focus, unless a cell is being edited or a modal window stands in
  // the way; then each key goes where it was typed (the box clicked before it, else the
  // focus of then), in order. A receiver gone since, or outside a modal window shown
  // meanwhile, takes nothing; keys meant for a box that could not take the focus are
  // dropped. Dropped instead when not called.
  void Replay();
  // Kept typing waits to be handed on.
  static bool TypingPending();

  struct TKept {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    bool toClickedBox = false;
  };

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<bool(const QObject*)> accepts_;
  std::function<void()> onEscape_;
  bool keepTyping_ = false;
  // The text box typing goes to: clicked in this statement, or in an earlier one of the
  // command whose typing waits to be handed on. clicked_: this statement saw a click (one
  // elsewhere ends the box's turn).
  bool clicked_ = false;
  QPointer<QWidget> clickedBox_;
  std::vector<TKept> kept_;
};
