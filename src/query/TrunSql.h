// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Generated statements that change data or schema run through here.
//
// TrunSql::showQuestion shows the statement for confirmation (editable) and, when the user
// answers "Run it", runs the confirmed text batch by batch; callers mirror the change into
// their views only when it returns true. TrunSql::Exec runs one statement without asking
// and returns the last auto-generated key.
//
// Both run on the connection's runner: its catalogRunner when one is set (tests), else the
// shared runner `sql` after TDb::dbConnect. Failures are logged by the runner (with the
// offer to pass them to the assistant).
//
// The confirmation itself is a hook: the widget library installs the "Question" dialog
// (InstallRunSqlDialog in query/widgets/TrunSqlDialog.h). Without it a message box with
// the message and the statement asks "Run it" / "Cancel" through the message-box seam.
#include <QString>
#include <functional>
#include <optional>

class TDb;
class TSqlParams;

class TrunSql {
public:
  // Shows `message` and `statement`; returns the text to run (the user may have edited it)
  // or nothing when the user cancelled.
  using TQuestion = std::function<std::optional<QString>(const QString& message, const QString& statement)>;
  static void SetQuestion(const TQuestion& question);
  static bool HasQuestion();

  // Only the asking half of showQuestion: the text to run, or nothing when cancelled.
  static std::optional<QString> Ask(const QString& message, const QString& statement);

  // Asks, then runs the confirmed text split at "GO" lines (SplitSqlScript): each non-empty
  // batch with the runner's Execute, in order. A failing batch stops the run: later batches
  // are not run. True only when the user confirmed and every batch ran; a text left without
  // any statement runs nothing and gives false.
  // `params`: values for named parameters of the batches (matched by name; none = no
  // values). `fileName`: the template file the statement came from (not shown).
  // `db`: the connection; none = the selected connection.
  static bool showQuestion(const QString& message, const QString& statement, const TSqlParams* params = nullptr,
                           const QString& fileName = QString(), TDb* db = nullptr);

  // Runs a script's batches without asking (the second half of showQuestion). False when
  // the connection cannot be opened, a batch failed (later batches are not run) or the
  // script holds no statement. On PostgreSQL the batches of a script run in one
  // transaction: a failing batch rolls the earlier ones back (refused while the connection
  // has a transaction of its own open).
  static bool RunBatches(const QString& script, TDb& db, const TSqlParams* params = nullptr);

  // Opens the connection, runs the statement with Execute and returns the connection's last
  // auto-generated key ("" when there is none). A failure throws ESqlError after the runner
  // has logged it; so does a connection that cannot be opened.
  static QString Exec(const QString& statement, TDb& db, const TSqlParams* params = nullptr);

  // Opens the connection (TDb::dbConnect, or its catalogRunner); false when it is not open.
  // A failure to connect is logged and shown.
  static bool Connect(TDb& db);
};
