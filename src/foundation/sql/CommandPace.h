// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pace of one command's statements on the user-interface thread. A command that runs
// many short statements one after another (a table list read table by table, a loop over
// rows) never waits long enough for the progress window, so between its statements the
// window gets its events at least every kCommandBreathMs: it is drawn, user input is held
// back as during one statement, and Esc asks the command to stop. A command ends when the
// thread processes its events outside a statement's wait (back in its event loop, or in a
// dialog the command shows).
#include <functional>

constexpr int kCommandBreathMs = 100;

// Lets the window's events through once; Esc during it calls AskCommandStop. Registered by
// the window layer; without one (logic tests, other threads) nothing breathes.
using TCommandBreathHook = std::function<void()>;
void SetCommandBreathHook(TCommandBreathHook hook);

// On the user-interface thread: a statement's wait begins and ends (the waits nest). The end
// breathes when the last breath is kCommandBreathMs or longer ago.
void CommandWaitBegins();
void CommandWaitEnds();

// True from a command's first statement until its end is seen.
bool CommandRunning();

// Esc between the command's statements: its next statement is refused, so that the command
// unwinds (what it runs while unwinding, a rollback, runs again). Forgotten when it ends.
void AskCommandStop();
// Throws ESqlCancelled, once, when the running command was asked to stop (user-interface
// thread only); called before a statement is handed to the database thread.
void ThrowIfCommandStopped();
