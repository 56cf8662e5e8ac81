// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window shown while a statement runs long: what runs, the time it has taken, the rows
// read so far, and Cancel (or Esc). Installed as the runner's wait on the user-interface
// thread: the wait runs a local event loop that keeps every window drawn but takes no user
// input except the progress window's, so nothing can start a second statement meanwhile.
#include <QWidget>

class QLabel;
class QPushButton;
class TDbConnection;
class TDbTask;

class TStatementProgress : public QWidget {
  Q_OBJECT
public:
  // The window shows once a statement has run this long.
  static constexpr int kShowAfterMs = 300;

  TStatementProgress(TDbConnection& connection, TDbTask& task, QWidget* parent = nullptr);

  // Reads the task's elapsed time and rows again.
  void Refresh();
  // Asks the connection to stop the statement (the Cancel button and Esc).
  void CancelStatement();
  bool CancelAsked() const { return cancelAsked_; }
  // Whether `receiver` (a widget or a window) belongs to this window.
  bool Owns(const QObject* receiver) const;

  // Registers the wait with the runner and the breath between a command's statements (once,
  // at start-up).
  static void Install();
  // Between a command's statements: the window is drawn and gets its other events, user input
  // is held back, Esc stops the command (CommandPace.h).
  static void Breathe();
  // The wait itself: returns once the task has ended.
  static void Wait(TDbConnection& connection, TDbTask& task);
  // The progress window of the statement running now, if it shows (tests).
  static TStatementProgress* Current();

private:
  TDbConnection& connection_;
  TDbTask& task_;
  QLabel* labStatement_;
  QLabel* labElapsed_;
  QLabel* labRows_;
  QLabel* labState_;
  QPushButton* btnCancel_;
  bool cancelAsked_ = false;
};
