// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Run" of a code block in the chat: the main window shows the code as the data of the
// table it reads, or opens it in a new query tab. The window registers the steps at start-up;
// until it has, nothing can run (the chat view hides its "Run" buttons).
#include <QString>
#include <functional>

class TDb;

struct TChatRunHooks {
  // Goes to the table and shows its data filtered by `condition` (none when empty), which
  // runs as a statement from outside the user's typing.
  std::function<void(const QString& tableName, const QString& condition)> selectTable;
  // Opens the code in a new query tab.
  std::function<void(const QString& code)> openQuery;
  // Releases the toggle that lets the assistant fill the window (empty while there is none).
  std::function<void()> releaseFillToggle;
};

TChatRunHooks& ChatRunHooks();
// True once the window has registered the steps "Run" needs.
bool ChatRunAvailable();

// Where "Run" takes the code: the table's data view only when the code is exactly
// "SELECT * FROM <a table of db> [WHERE <condition>]" without comments (PlainTableQuery) and
// one read-only query; otherwise a new query tab, where the user sees the code before running it.
struct TChatRunTarget {
  QString tableName;  // empty: a new query tab
  QString condition;  // the code's WHERE condition, the data view's filter
};
TChatRunTarget ChatRunTarget(const QString& code, TDb* db);

// Runs the code through the registered steps (nothing when none are registered).
void RunChatCode(const QString& code, TDb* db);
