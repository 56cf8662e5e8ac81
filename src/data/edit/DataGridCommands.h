// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands that read the data grid without changing the database: copy, select all, go to
// a column, and open the web addresses of the selected cells.
#include <QString>
#include <QStringList>

class TData;

// The selected cells, row by row: cells separated by a tab, rows by a carriage return;
// NULL cells empty.
QString DataGridSelected(const TData& data);
// Ctrl+C: the selection to the clipboard.
void DataGridCopy(const TData& data);
// Ctrl+A: loads every page (asking first above 5000 rows), then selects all cells.
void DataGridSeleactAll(TData& data);
// Ctrl+G: the column finder; the chosen column is shown (when hidden) and made current.
void GoToColumn(TData& data);
// The entries of the column finder (names with descriptions) and the column one names.
QStringList GoToColumnEntries(TData& data);
int GoToColumnIndex(TData& data, const QString& entry);
// F3: opens the non-NULL selected cells with the desktop's default handler; from
// minLinksForOpenUrlWindow cells on, through the timed address opener.
void DataGridOpenWeb(TData& data);
// The non-NULL, non-empty selected cells.
QStringList SelectedAddresses(const TData& data);
