// SPDX-License-Identifier: GPL-3.0-or-later
// The quoting functions, with SQLite as the judge: any text written with fValue reads back
// from "SELECT " + literal as exactly that text, and any name quoted with fTable or fCol
// creates a table or column of exactly that name (texts without a NUL character).
#include "FuzzSqlite.h"
#include "FuzzSupport.h"
#include "catalog/TDb.h"

#include <QRegularExpression>

namespace {
// The one value of a one-row, one-column query; nothing when it fails.
std::optional<QByteArray> Scalar(sqlite3* db, const QByteArray& sql) {
  const TFuzzPrepared prepared = FuzzPrepare(db, sql.constData(), sql.constData() + sql.size());
  if (prepared.rc != SQLITE_OK || !prepared.statement) return std::nullopt;
  sqlite3_stmt* st = prepared.statement.get();
  if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_type(st, 0) != SQLITE_TEXT) return std::nullopt;
  const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 0));
  QByteArray value(text, sqlite3_column_bytes(st, 0));
  if (sqlite3_step(st) != SQLITE_DONE) return std::nullopt;
  return value;
}

bool Exec(sqlite3* db, const QByteArray& sql) {
  const TFuzzPrepared prepared = FuzzPrepare(db, sql.constData(), sql.constData() + sql.size());
  return prepared.rc == SQLITE_OK && prepared.statement && sqlite3_step(prepared.statement.get()) == SQLITE_DONE &&
         prepared.tail == sql.constData() + sql.size();
}

void CheckValue(const TDb& record, sqlite3* db, const QByteArray& value) {
  const QByteArray sql = (QStringLiteral("SELECT ") + record.fValue(QString::fromUtf8(value))).toUtf8();
  const std::optional<QByteArray> back = Scalar(db, sql);
  FuzzCheck(back == value, QStringLiteral("SELECT of the literal did not give the value back"),
            QStringLiteral("statement: %1\nread back: %2")
                .arg(FuzzShow(QString::fromUtf8(sql)), back ? FuzzShow(QString::fromUtf8(*back)) : QStringLiteral("(failed)")));
}

// SQLite keeps table names that begin with "sqlite_" for itself and refuses them.
bool Reserved(const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); }

void CheckName(const TDb& record, const QString& name) {
  if (!Reserved(name)) {
    const TFuzzSqlite db = FuzzSqliteOpen(TFuzzGuard::Off);
    const QByteArray table = (QStringLiteral("CREATE TABLE ") + record.fTable(name) + QStringLiteral(" (a)")).toUtf8();
    FuzzCheck(Exec(db.get(), table), QStringLiteral("CREATE TABLE with the quoted name failed"),
              FuzzShow(QString::fromUtf8(table)));
    const std::optional<QByteArray> tableBack = Scalar(db.get(), "SELECT name FROM sqlite_master");
    FuzzCheck(tableBack == name.toUtf8(), QStringLiteral("the table read back has another name"),
              tableBack ? FuzzShow(QString::fromUtf8(*tableBack)) : QStringLiteral("(none)"));
  }
  // fCol leaves a trailing sort direction outside the quotes, as its callers want.
  static const QRegularExpression direction(QStringLiteral(" (ASC|DESC)$"), QRegularExpression::CaseInsensitiveOption);
  if (direction.match(name).hasMatch()) return;
  const TFuzzSqlite db = FuzzSqliteOpen(TFuzzGuard::Off);
  const QByteArray column = (QStringLiteral("CREATE TABLE c (") + record.fCol(name) + QStringLiteral(")")).toUtf8();
  FuzzCheck(Exec(db.get(), column), QStringLiteral("CREATE TABLE with the quoted column failed"),
            FuzzShow(QString::fromUtf8(column)));
  const std::optional<QByteArray> columnBack = Scalar(db.get(), "SELECT name FROM pragma_table_info('c')");
  FuzzCheck(columnBack == name.toUtf8(), QStringLiteral("the column read back has another name"),
            columnBack ? FuzzShow(QString::fromUtf8(*columnBack)) : QStringLiteral("(none)"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const std::optional<QString> text = FuzzUtf8(bytes);
  // SQLite reads a statement only up to a NUL character, so no literal or name can hold one;
  // the SQLite runner refuses such a text whole.
  if (!text || bytes.contains('\0')) return 0;
  FuzzContext(QStringLiteral("text: %1").arg(FuzzShow(*text)));
  static TDb record;
  record.driverId = QStringLiteral("SQLite");
  static const TFuzzSqlite db = FuzzSqliteOpen();
  CheckValue(record, db.get(), bytes);
  CheckName(record, *text);
  return 0;
}
