// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQL editors' shared search settings and the search-text history of their find bars.
#include <QString>
#include <QStringList>

// Options every new find bar starts with; all off and empty at start.
struct TSearchGlobals {
  bool gbSearchFromCaret = false;
  bool gbSearchSelectionOnly = false;
  bool gbSearchTextAtCaret = false;
  QString gsSearchTextHistory;  // lines, newest first
  QString gsReplaceText;
  QString gsReplaceTextHistory;
};
TSearchGlobals& SearchGlobals();

// The history with `text` put at the top, unless it is empty or already the first item.
QStringList SearchHistoryAdd(const QStringList& items, const QString& text);
// At most the first 10 items, joined by CR LF.
QString SearchHistoryText(const QStringList& items);
// The items of a history text: its lines (CR LF or LF), empty lines dropped.
QStringList SearchHistoryItems(const QString& text);
