// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values written into SQL text as literals. Every value the program puts into a statement
// goes through these, so a value is always exactly one literal.
#include "foundation/sql/Engine.h"

#include <QString>
#include <QVariant>

// A text as a string literal of the engine: every "'" doubled, and on MySQL/MariaDB every
// "\" doubled as well; MS SQL gets the N'' form; PostgreSQL a standard string, or E'' with
// every "\" doubled when the text holds one.
QString SqlQuoteValue(const QString& value, TEngine engine);

// Any value as a literal: NULL, numbers as they are, booleans as 1/0, dates and times in
// the SQL form, bytes as a hexadecimal literal, everything else as SqlQuoteValue.
QString SqlLiteral(const QVariant& value, TEngine engine);
