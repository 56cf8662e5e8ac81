// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data view's paging clause and its row-counter text.
#include <QString>
#include <QtGlobal>

class TDb;

// `sql` limited to Rows rows from row Start, as SqlLimit writes it; on MS SQL the form
// follows the statement itself: OFFSET … FETCH only when the statement has an ORDER BY
// (OFFSET without one is an error there, which a view with a stored ordering but a
// statement without it would get), else "select top" (with "except select top" for a
// later page).
QString DataPageSql(TDb& db, const QString& sql, const QString& TableName, int Rows, qint64 Start);

// Whether a statement carries an ORDER BY clause (any letter case, any blank or line
// break around the words) outside its '…' literals.
bool HasOrderBy(const QString& sql);
// Whether position `pos` of a statement lies outside every '…' literal.
bool OutsideLiteral(const QString& text, qsizetype pos);

// The row counter: selected + " / " + total with digits grouped by a blank, or selected +
// " / ???" for a view or other object whose total is not counted.
QString RowLabelText(qint64 SelectedRows, qint64 Rows, bool isTable);
// The row label while the count is read, or the rest of a result fetched: the rows loaded so far.
enum class TRowsStill { Counting, Fetching };
QString RowsLoadedText(qint64 loaded, TRowsStill still = TRowsStill::Counting);
