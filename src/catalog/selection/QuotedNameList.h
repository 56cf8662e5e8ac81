// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A search text that is a pasted list of quoted names ("`a`, `b`, `c`" on MySQL and SQLite,
// "[a], [b]" on MS SQL) stands for exactly those names.
#include <QString>
#include <QStringList>

class TDb;

// The listed names, upper-cased, in the order given; empty when the text holds no
// separator of the connection's quoting (closing quote, comma, blank, opening quote). Each
// quoted name is read back as the quoting wrote it: a doubled closing quote is one character
// of the name, so a separator inside a name does not split it.
QStringList searchStringToListBox(const TDb& db, const QString& text);

// The name that `text` quotes when it is exactly one quoted name (fTable of it), upper-cased;
// empty otherwise.
QString QuotedNameOf(const TDb& db, const QString& text);

// The names quoted (fTable) and joined by ", ": the list searchStringToListBox reads back.
QString QuotedNameListText(const TDb& db, const QStringList& names);
