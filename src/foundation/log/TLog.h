// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity log: one line per statement sent, per note on how it went and per error.
// Column 0 holds the time of the entry, column 1 its text; there is no header row. The
// kind of an entry is told by its text alone (see LogEntryKind). The log works without a
// window; TLogView (widgets/) draws it.
#include "foundation/grid/TStringGrid.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <functional>

// The banner written around a script file's name.
inline const QString FILE_COMMENT_START = QStringLiteral("/* ===================== ");
inline const QString FILE_COMMENT_END = QStringLiteral("===================== */");

// The tag the statement runner puts before every message of the database-access layer;
// AddError replaces it by "ERROR: " so that the entry reads, and is drawn, as an error.
inline const QString SQL_ERROR_TAG = QStringLiteral("[Kestrel][QtSql]");

enum class TLogKind { FileBanner, Error, Note, Message, Sql };

// The kind of an entry as the drawing sees it: judged on the text before its first
// carriage return.
TLogKind LogEntryKind(const QString& entryText);
// The font colour of an entry: green banner, red error, grey note, purple message,
// black statement.
QColor LogEntryColor(const QString& entryText);
QColor LogKindColor(TLogKind kind);
// The part of an entry that is drawn: the text before its first carriage return.
QString LogDrawnText(const QString& entryText);

// Replaces the access layer's tags in a message by "ERROR: ".
QString LogErrorText(const QString& message);

class TLog : public TStringGrid {
  Q_OBJECT
public:
  // The hand-over of an error to the AI assistant, registered by the assistant at start.
  using TAiHandOver = std::function<void(const QString& message, const QString& statement)>;

  static constexpr int kMaxSqlRows = 500;
  static constexpr int kTimeColWidth = 60;
  static constexpr int kRowHeight = 16;
  static constexpr int kOpenPanelHeight = 122;

  explicit TLog(QObject* parent = nullptr);

  bool canWrite = true;

  void AddRow(const QString& text);
  void AddSql(const QString& statement);
  void AddNote(const QString& message);
  void Add(const QString& message);
  void AddNoteFile(const QString& fileName);
  // The file an entry names when the entry is a banner this log wrote (AddNoteFile); empty
  // for any other text, also for a statement that merely looks like a banner.
  QString BannerFile(const QString& entryText) const;
  // Logs the error and shows it in a box; with a statement the box offers the assistant.
  void AddError(const QString& message, const QString& statement = QString());
  // Logs the error as a red "/* ERROR: … */" line and shows no box: for commands that work
  // through many items and report once when done.
  void AddErrorLine(const QString& message);

  // While one lives, AddError only logs its line (as AddErrorLine does) and shows no box, so
  // that errors raised deep inside a loop over many items do not stop it one box at a time.
  class THeldErrorBoxes {
  public:
    explicit THeldErrorBoxes(TLog& log) : log_(log) { ++log_.heldErrorBoxes_; }
    ~THeldErrorBoxes() { --log_.heldErrorBoxes_; }
    THeldErrorBoxes(const THeldErrorBoxes&) = delete;
    THeldErrorBoxes& operator=(const THeldErrorBoxes&) = delete;

  private:
    TLog& log_;
  };

  // Hide the log; the next entry starts a new list.
  void Clear();
  void Stop() { canWrite = false; }
  void Start() { canWrite = true; }

  bool Visible() const { return visible_; }

  // The text of column 1 of the current row (what "Copy" puts on the clipboard).
  QString CurrentText() const;
  // Puts column 1 of the current row on the clipboard.
  void CopyCurrent();

  // The assistant's hand-over; until one is registered, a Yes only records the case.
  void SetAiHandOver(TAiHandOver handOver) { aiHandOver_ = std::move(handOver); }
  // Whether the assistant can take an error now (a service is set up); while it answers
  // false the error box asks nothing. Without one it is always offered.
  void SetAiAvailable(std::function<bool()> available) { aiAvailable_ = std::move(available); }
  int AiHandOverCount() const { return aiHandOverCount_; }
  QString LastAiMessage() const { return lastAiMessage_; }
  QString LastAiStatement() const { return lastAiStatement_; }

  // Back to the state after creation (empty, hidden, writing, no hand-over recorded);
  // a registered hand-over stays.
  void Reset();

signals:
  // The log was shown (by its first entry) or hidden (by Clear).
  void visibilityChanged(bool visible);
  // An entry was added: the view scrolls to the last row and repaints at once.
  void entryAdded(int row);

private:
  bool visible_ = false;
  int heldErrorBoxes_ = 0;
  TAiHandOver aiHandOver_;
  std::function<bool()> aiAvailable_;
  int aiHandOverCount_ = 0;
  QString lastAiMessage_;
  QString lastAiStatement_;
  QSet<QString> bannerFiles_;  // the files AddNoteFile named
};

// The program's one activity log.
TLog& Log();

// Pauses the activity log for a scope and leaves it afterwards as it was found: a pause
// inside a longer pause does not resume the log.
class TLogPaused {
public:
  TLogPaused() : writing_(Log().canWrite) { Log().Stop(); }
  ~TLogPaused() { Log().canWrite = writing_; }
  TLogPaused(const TLogPaused&) = delete;
  TLogPaused& operator=(const TLogPaused&) = delete;

private:
  bool writing_;
};
