// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Save" under the definition editors: a view's or a routine's edited text is shown in the
// run dialog ("Save " + object word + " " + name) and runs when the user confirms.
#include <QString>

class TDb;
class TFunction;
class TTable;

// A view: the text runs as it is (MySQL's "CREATE OR REPLACE VIEW …", MS SQL's ALTER VIEW).
// SQLite cannot replace a view: the old view is dropped and the text run inside one
// transaction, rolled back when any statement fails, so a broken text keeps the old view.
// PostgreSQL runs the text ("CREATE OR REPLACE VIEW …") inside one transaction as well.
// On success the view's cached definition is dropped; true only when everything ran.
bool SaveViewDefinition(TDb& db, TTable& view, const QString& text);

// A routine: its definition becomes `text` and its drop-and-create script runs (on
// PostgreSQL inside one transaction); when that does not run (cancelled or failed) the old
// definition is put back.
bool SaveRoutineDefinition(TDb& db, TFunction& routine, const QString& text);
