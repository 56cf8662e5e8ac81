// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A search text that is a pasted list of quoted names ("`a`, `b`, `c`" on MySQL and SQLite,
// "[a], [b]" on MS SQL) stands for exactly those names.
#include <QString>
#include <QStringList>

class TDb;

// The listed names, upper-cased, in the order given; empty when the text holds no
// separator of the connection's quoting (closing quote, comma, blank, opening quote).
QStringList searchStringToListBox(const TDb& db, const QString& text);
