// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names the SQL colouring marks besides its keywords (the open connection's tables and
// routines), written as the keyword list of the colouring: lower-case ASCII letters, names
// separated by blanks.
#include <QByteArray>
#include <QStringList>

// A name is listed when the colouring can see it as one word (letters, digits, "_", "$");
// only A-Z are lowered (the colouring lowers nothing else); duplicates are dropped.
QByteArray SqlKeywordList(const QStringList& names);
