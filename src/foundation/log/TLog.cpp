// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/TLog.h"

#include "foundation/Dialogs.h"
#include "platform/Platform.h"

namespace {
const QString kErrorWord = QStringLiteral("ERROR: ");
const QString kAiQuestion = QStringLiteral("Do you want to analyze sql using AI?");
} // namespace

// Scans for the first carriage return or line feed and keeps only the text before it, or the whole
// text when there is none; for example "SELECT 1\r FROM t" gives "SELECT 1".
QString LogDrawnText(const QString& entryText) {
  qsizetype end = entryText.size();
  for (qsizetype i = 0; i < entryText.size(); ++i) {
    const QChar c = entryText.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      end = i;
      break;
    }
  }
  return entryText.left(end);
}

TLogKind LogEntryKind(const QString& entryText) {
  const QString t = LogDrawnText(entryText);
  if (t.contains(FILE_COMMENT_START)) return TLogKind::FileBanner;
  const bool closed = t.endsWith(QLatin1String("*/"));
  if (t.startsWith(QLatin1String("/* ERROR:")) && closed) return TLogKind::Error;
  if (t.startsWith(QLatin1String("/*")) && closed) return TLogKind::Note;
  if (t.startsWith(QLatin1String(": "))) return TLogKind::Message;
  return TLogKind::Sql;
}

QColor LogKindColor(TLogKind kind) {
  switch (kind) {
    case TLogKind::FileBanner: return QColor(0x00, 0x80, 0x00);
    case TLogKind::Error: return QColor(0xFF, 0x00, 0x00);
    case TLogKind::Note: return QColor(0x80, 0x80, 0x80);
    case TLogKind::Message: return QColor(0x80, 0x00, 0x80);
    case TLogKind::Sql: break;
  }
  return QColor(0x00, 0x00, 0x00);
}

QColor LogEntryColor(const QString& entryText) { return LogKindColor(LogEntryKind(entryText)); }

QString LogErrorText(const QString& message) {
  QString m = message;
  // The longer forms are replaced first, so "[Kestrel][QtSql] x" becomes "ERROR: x" rather than
  // "ERROR:  x"; the bare tag goes last.
  m.replace(SQL_ERROR_TAG + QLatin1Char(' '), kErrorWord);
  m.replace(SQL_ERROR_TAG + QLatin1String("[MySQL]"), kErrorWord);
  m.replace(SQL_ERROR_TAG, kErrorWord);
  return m;
}

TLog::TLog(QObject* parent) : TStringGrid(2, 1, parent) {
  SetDefaultRowHeight(kRowHeight);
  SetColWidth(0, kTimeColWidth);
}

void TLog::AddRow(const QString& text) {
  if (!canWrite) return;
  // A hidden log starts over with one row, so the entries from before the last Clear are dropped
  // here; nothing is written while canWrite is false.
  if (visible_) {
    SetRowCount(RowCount() + 1);
  } else {
    visible_ = true;
    SetRowCount(1);
    emit visibilityChanged(true);
  }
  const int row = RowCount() - 1;
  SetCell(0, row, Platform().clock().now().toString(QStringLiteral("HH:mm:ss")));
  SetCell(1, row, text);
  SetCurrent(Col(), row);
  emit entryAdded(row);
}

void TLog::AddSql(const QString& statement) {
  // One row is dropped before the new one is added, so a long run of statements settles at
  // kMaxSqlRows + 1 rows; the other Add methods do not trim.
  if (RowCount() > kMaxSqlRows) DeleteRow(0);
  QString t = statement;
  // Line feeds are removed and each carriage return gets a blank after it, so the drawn text is
  // the statement's first line while the stored text keeps its lines apart.
  t.remove(QLatin1Char('\n'));
  t.replace(QLatin1Char('\r'), QLatin1String("\r "));
  AddRow(t.trimmed());
}

void TLog::AddNote(const QString& message) { AddRow(QLatin1String("/* ") + message + QLatin1String(" */")); }

void TLog::Add(const QString& message) { AddRow(QLatin1String(": ") + message); }

void TLog::AddNoteFile(const QString& fileName) {
  if (!canWrite) return;
  bannerFiles_.insert(fileName);
  AddRow(FILE_COMMENT_START + fileName + FILE_COMMENT_END);
}

QString TLog::BannerFile(const QString& entryText) const {
  if (!entryText.startsWith(FILE_COMMENT_START) || !entryText.endsWith(FILE_COMMENT_END)) return QString();
  const qsizetype length = entryText.size() - FILE_COMMENT_START.size() - FILE_COMMENT_END.size();
  if (length <= 0) return QString();
  const QString file = entryText.mid(FILE_COMMENT_START.size(), length);
  // Only names this log recorded count, so a statement whose text matches the banner pattern
  // yields an empty string.
  return bannerFiles_.contains(file) ? file : QString();
}

void TLog::AddErrorLine(const QString& message) {
  QString m = LogErrorText(message);
  // The test uses "ERROR:" without its blank, so a message that already begins with it is not
  // prefixed twice.
  if (!m.startsWith(kErrorWord.trimmed())) m.prepend(kErrorWord);
  AddRow(QLatin1String("/* ") + m + QLatin1String(" */"));
}

void TLog::AddError(const QString& message, const QString& statement) {
  // While a THeldErrorBoxes lives, the error goes through AddErrorLine, which also adds the
  // "ERROR: " prefix; the path below does not.
  if (heldErrorBoxes_ > 0) {
    AddErrorLine(message);
    return;
  }
  const QString m = LogErrorText(message);
  AddRow(QLatin1String("/* ") + m + QLatin1String(" */"));
  // Without a statement, or while the assistant could not answer, there is nothing to offer.
  if (statement.trimmed().isEmpty() || (aiAvailable_ && !aiAvailable_())) {
    DlgChyba(m);
    return;
  }
  if (!DlgChybaOtazka(m + QLatin1String("\n\n") + kAiQuestion)) return;
  // A Yes is counted and its message and statement kept even when no hand-over is registered.
  ++aiHandOverCount_;
  lastAiMessage_ = m;
  lastAiStatement_ = statement;
  if (aiHandOver_) aiHandOver_(m, statement);
}

void TLog::Clear() {
  // Only the flag changes; the rows stay until the next AddRow cuts them to one.
  if (!visible_) return;
  visible_ = false;
  emit visibilityChanged(false);
}

QString TLog::CurrentText() const { return Cell(1, CurrentRow()); }

void TLog::CopyCurrent() { Platform().clipboard().setText(CurrentText()); }

// The registered hand-over and availability check are kept.
void TLog::Reset() {
  canWrite = true;
  aiHandOverCount_ = 0;
  lastAiMessage_.clear();
  lastAiStatement_.clear();
  bannerFiles_.clear();
  SetRowCount(1);
  ClearRow(0);
  SetCurrent(0, 0);
  if (visible_) {
    visible_ = false;
    emit visibilityChanged(false);
  }
}

TLog& Log() {
  // Created on first use and kept to the very end of the program: statements may still be
  // logged while other globals go away.
  static TLog* const instance = new TLog();
  return *instance;
}
