// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While it lives, user input (mouse, keys, wheel, touch, shortcuts, drops, closing a window)
// reaches only the widgets a predicate accepts; Esc anywhere calls the cancel function.
#include <QObject>
#include <functional>

class TStatementInputBlocker : public QObject {
public:
  TStatementInputBlocker(std::function<bool(const QObject*)> accepts, std::function<void()> onEscape);
  ~TStatementInputBlocker() override;
  TStatementInputBlocker(const TStatementInputBlocker&) = delete;
  TStatementInputBlocker& operator=(const TStatementInputBlocker&) = delete;

  // Whether an event of this type is user input that the blocker holds back.
  static bool IsUserInput(int eventType);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<bool(const QObject*)> accepts_;
  std::function<void()> onEscape_;
};
