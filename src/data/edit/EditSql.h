// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements of the data editing commands. Names go through fTable/fCol and values
// through fValue of the connection record, so no value can change what a statement does.
// `table` is the plain table name (quoted here); `where` is a row condition.
#include <QList>
#include <QString>
#include <QStringList>

class TDb;

// "UPDATE t SET c = :upValue WHERE ..." (the value is bound as the parameter upValue).
QString SqlUpdateValue(const TDb& db, const QString& table, const QString& column, const QString& where);
// "UPDATE t SET c1 = null, c2 = null WHERE ...".
QString SqlSetNull(const TDb& db, const QString& table, const QStringList& columns, const QString& where);
// "UPDATE t SET c1 = 'v', c2 = 'v' WHERE ...": one value into every selected column.
QString SqlUpdateColumnsTo(const TDb& db, const QString& table, const QStringList& columns, const QString& value,
                           const QString& where);
// "DELETE FROM t WHERE ...".
QString SqlDeleteRows(const TDb& db, const QString& table, const QString& where);
// "SELECT count(*) FROM t WHERE ...": the rows a condition matches.
QString SqlCountRows(const TDb& db, const QString& table, const QString& where);

// One column of a new record: a left-out column is not named (its default applies); the
// NULL marker as value gives NULL.
struct TInsertField {
  QString name;
  QString value;
  bool included = false;
};
// "INSERT INTO t (c1, c2) VALUES ('v1', NULL)" of the included fields; empty when none is.
QString SqlInsertRecord(const TDb& db, const QString& table, const QList<TInsertField>& fields);

// One "INSERT INTO t VALUES('a', 'b');" for each line of tab-separated text (CR LF or LF
// between lines; line breaks around the text and empty lines skipped, blanks and tabs kept): every field one literal, a
// field that is exactly "null" NULL. Statements joined by CR LF.
QString CreateInsertToTableFromClipboard(const TDb& db, const QString& table, const QString& text);
// The number of INSERT statements that text gives.
int ClipboardInsertRows(const QString& text);
