// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A walk through the schema editing commands on a real database, through the window: create
// → rename → add column → add and drop an index → drop column → drop table, the grids
// checked after each step. Every question of the run dialog is confirmed.
#include <QString>

class TMain;
class TScriptedDialogs;

// Runs the walk with `name` as the table's and the column's base name. `dialogs` is the
// scripted dialog seam installed for the test.
void WalkSchemaCommands(TMain& main, TScriptedDialogs& dialogs, const QString& name);
