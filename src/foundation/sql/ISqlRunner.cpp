// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/ISqlRunner.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/QueryTimeLimit.h"
#include "foundation/sql/ResultToGrid.h"
#include "foundation/sql/SqlCursor.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlParamScan.h"
#include "foundation/sql/ServerLineBreaks.h"
#include "foundation/sql/SqlScript.h"
#include "foundation/sql/StatementWait.h"
#include "foundation/sql/TStopwatch.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/StrUtils.h"

#include <QLocale>

namespace {
// Separates the count from the bracketed duration in the log's notes.
const QString kBlanks36(36, QLatin1Char(' '));

// For example, "Rows affected: 3", then 36 blanks, then "(0.042 s.)", with the locale's decimal
// point.
QString NoteWithDuration(const QString& label, qint64 count, const TStopwatch& watch) {
  return label + QString::number(count) + kBlanks36 + QLatin1Char('(') + ISqlRunner::StopwatchToStr(watch) +
         QLatin1Char(')');
}

// An ESqlError's own message is preferred; any other exception's what() is read as UTF-8.
QString MessageOf(const std::exception& e) {
  if (const auto* sqlError = dynamic_cast<const ESqlError*>(&e)) return sqlError->Message();
  return QString::fromUtf8(e.what());
}
} // namespace

QString ISqlRunner::SelectedRowsNote(qint64 rows, double elapsedMs) {
  return QStringLiteral("Selected rows: ") + QString::number(rows) + kBlanks36 + QLatin1Char('(') +
         StopwatchToStr(elapsedMs) + QLatin1Char(')');
}

// The open result is closed before the text changes, so rows never outlive their statement. The
// parameters are rebuilt from the names the new text holds, read by the engine's rules.
void ISqlRunner::SetText(const QString& text) {
  Close();
  text_ = text;
  params_.Rebuild(SqlParamNames(text_, Engine()));
}

void ISqlRunner::AddLine(const QString& line) {
  // An empty text takes the line alone, with no leading line break.
  SetText(text_.isEmpty() ? line : text_ + QLatin1String("\r\n") + line);
}

void ISqlRunner::LogStatementError(const std::exception& error) const {
  // A statement the user cancelled is logged without its text.
  Log().AddError(MessageOf(error), dynamic_cast<const ESqlCancelled*>(&error) ? QString() : text_);
}

QString ISqlRunner::SentText() const { return TimeLimitedQuery(text_, Engine(), timeLimitMs_, ServerVersion()); }

void ISqlRunner::Close() {
  active_ = false;
  recNo_ = 0;
  result_.Clear();
}

// The result is moved out only while open. Close then clears what is left, so the runner holds no
// rows afterwards.
TSqlResult ISqlRunner::TakeResult() {
  TSqlResult taken;
  if (active_) taken = std::move(result_);
  Close();
  return taken;
}

// Closing first leaves the runner inactive if the batch throws.
void ISqlRunner::OpenQuiet() {
  Close();
  TSqlResult fetched;
  const TStatementRunningScope running;
  const TBatchOutcome outcome = RunBatch(SentText(), params_, fetched);
  rowsAffected_ = outcome.rowsAffected;
  // rowsAffected_ is stored before this throw, so it still holds the count of a statement that ran
  // without a result set.
  if (!outcome.hasResultSet) throw ESqlNoResultSet(SqlLayerMessage(QStringLiteral("The statement returned no result set.")));
  result_ = std::move(fetched);
  active_ = true;
  recNo_ = 0;
}

// The caller's cursor is saved and put back on both the normal and the throwing path. The SQL is
// logged before it runs; the row-count note is written only on success.
void ISqlRunner::Open() {
  const TSqlCursor before = CurrentSqlCursor();
  SetSqlCursor(TSqlCursor::HourGlass);
  try {
    Log().AddSql(text_);
    SetSqlCursor(TSqlCursor::SqlWait);
    TStopwatch watch = TStopwatch::StartNew();
    OpenQuiet();
    watch.Stop();
    Log().AddNote(NoteWithDuration(QStringLiteral("Selected rows: "), RecordCount(), watch));
  } catch (...) {
    SetSqlCursor(before);
    throw;
  }
  SetSqlCursor(before);
}

void ISqlRunner::OpenWithoutLog() {
  const TLogPaused paused;
  Open();
}

// FLastError is cleared on entry, so it only ever holds this call's failure. The cursor ends at
// Default, not at the one before the call.
void ISqlRunner::Execute(int ATimes, int AOffset) {
  // Array execution is not used: every statement runs once.
  Q_UNUSED(ATimes);
  Q_UNUSED(AOffset);
  FLastError.clear();
  SetSqlCursor(TSqlCursor::SqlWait);
  Log().AddSql(text_);
  try {
    TStopwatch watch = TStopwatch::StartNew();
    Close();
    TSqlResult discarded;
    const TStatementRunningScope running;
    rowsAffected_ = RunBatch(SentText(), params_, discarded).rowsAffected;
    watch.Stop();
    Log().AddNote(NoteWithDuration(QStringLiteral("Rows affected: "), rowsAffected_, watch));
  } catch (const std::exception& e) {
    FLastError = MessageOf(e);
    LogStatementError(e);
    SetSqlCursor(TSqlCursor::Default);
    throw;
  }
  SetSqlCursor(TSqlCursor::Default);
}

void ISqlRunner::ExecSQL() {
  Close();
  TSqlResult discarded;
  const TStatementRunningScope running;
  rowsAffected_ = RunBatch(SentText(), params_, discarded).rowsAffected;
}

// The statement is logged here, and the log is paused around Open so that Open's own SQL line and
// note are not written too. ESqlNoResultSet is handled before the ESqlError handler, so a batch
// that ran without rows is noted as "Executed" and gives false.
bool ISqlRunner::RunScriptBatch() {
  SetSqlCursor(TSqlCursor::SqlWait);
  Log().AddSql(text_);
  try {
    const TLogPaused paused;
    const TServerLineBreaks sent(text_, Engine());
    Open();
  } catch (const ESqlNoResultSet&) {
    Log().AddNote(QStringLiteral("Executed"));
    return false;
  } catch (const ESqlError& e) {
    LogStatementError(e);
    throw;
  }
  return true;
}

// A text with parameters runs whole as one batch; otherwise it is split and each batch becomes the
// text in turn. Only the last batch's result counts. Afterwards the text is the last batch, and an
// empty script gives false with an empty text.
bool ISqlRunner::OpenOrExecuteRows() {
  const TSqlCursor before = CurrentSqlCursor();
  bool result = false;
  try {
    if (ParamCount() > 0) {
      result = RunScriptBatch();
    } else {
      const QStringList batches = SplitSqlScript(text_);
      SetText(QString());
      for (const QString& batch : batches) {
        SetText(batch);
        result = RunScriptBatch();
      }
    }
  } catch (...) {
    SetSqlCursor(before);
    throw;
  }
  SetSqlCursor(before);
  return result;
}

// For example, "SELECT a FROM t ORDER BY a" becomes "SELECT count(*) FROM (SELECT a FROM t) as t".
QString ISqlRunner::CountSql(const QString& statement, const QString& sqlTableName) {
  if (sqlTableName.isEmpty()) return QLatin1String("SELECT count(*) FROM (") + RemoveOrderBy(statement) + QLatin1String(") as t");
  return QLatin1String("SELECT count(*) FROM ") + sqlTableName;
}

// The count runs as a logged Open. Restoring the text closes the count's result.
qint64 ISqlRunner::GetCount(const QString& sqlTableName) {
  const QString saved = text_;
  SetText(CountSql(saved, sqlTableName));
  Open();
  const qint64 count = Fields(0).AsLargeInt();
  SetText(saved);
  return count;
}

// Throws when nothing is open or the index is outside 0..ColumnCount()-1. The field reads the
// current row.
TSqlField ISqlRunner::Fields(int index) const {
  if (!active_ || index < 0 || index >= result_.ColumnCount())
    throw ESqlError(SqlLayerMessage(QStringLiteral("Field index %1 out of range.").arg(index)));
  return TSqlField(&result_, recNo_, index);
}

TSqlField ISqlRunner::FieldByName(const QString& name) const {
  const TSqlField f = FindField(name);
  if (!f.Valid()) throw ESqlError(SqlLayerMessage(QStringLiteral("Field '%1' not found.").arg(name)));
  return f;
}

TSqlField ISqlRunner::FindField(const QString& name) const {
  const int index = active_ ? result_.ColumnIndex(name) : -1;
  if (index < 0) return {};
  return TSqlField(&result_, recNo_, index);
}

void ISqlRunner::AssignToStringGrid(TStringGrid& grid, int Row, bool AnsiString) const {
  // Every driver here delivers UTF-8, so the 8-bit reading is the same as the text one.
  Q_UNUSED(AnsiString);
  // Past the last row, only "." is written, in column 0.
  if (Eof()) {
    grid.SetCellUtf8(0, Row, ".");
    return;
  }
  WriteResultRow(result_, recNo_, grid, Row);
}

// The cut falls at the last " order by " (spaces required on both sides), found 1-based. For
// example, "SELECT * FROM t ORDER BY id" has it at position 16, which leaves the first 15
// characters, "SELECT * FROM t". The fallback turns lastIndexOf's 0-based index into the same
// 1-based position.
QString ISqlRunner::RemoveOrderBy(const QString& Sql) {
  const QString lower = Sql.toLower();
  const QString orderBy = QStringLiteral(" order by ");
  const int n = StrVyskyt(orderBy, lower);
  if (n < 1) return Sql;
  int pos = PosN(orderBy, lower, n);
  if (pos < 1) pos = static_cast<int>(lower.lastIndexOf(orderBy)) + 1;
  return Sql.left(pos - 1);
}

// An empty Sql starts the chain with the condition alone.
QString ISqlRunner::ImplodeOr(const QString& Sql, const QString& Condition) {
  return Sql.isEmpty() ? Condition : Sql + QLatin1String(" OR ") + Condition;
}

// An empty Sql starts the chain with the condition alone.
QString ISqlRunner::ImplodeAnd(const QString& Sql, const QString& Condition) {
  return Sql.isEmpty() ? Condition : Sql + QLatin1String(" AND ") + Condition;
}

QString ISqlRunner::StopwatchToStr(const TStopwatch& Stopwatch) { return StopwatchToStr(Stopwatch.ElapsedMs()); }

QString ISqlRunner::StopwatchToStr(double elapsedMs) {
  // Above one second, whole seconds are rounded half to even: 1500 ms gives "2 s.", and 2500 ms
  // also gives "2 s.".
  if (elapsedMs > 1000.0) return QString::number(RoundHalfEvenToInt(elapsedMs / 1000.0)) + QLatin1String(" s.");
  const qint64 ms = RoundHalfEvenToInt(elapsedMs);
  // A time just under a second whose milliseconds round up reads as one second.
  if (ms >= 1000) return QStringLiteral("1 s.");
  // Below a second the milliseconds are padded to three digits: 42 ms gives "0.042 s.", with the
  // locale's decimal point.
  return QLatin1Char('0') + QLocale().decimalPoint() + QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0')) +
         QLatin1String(" s.");
}
