// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a view as the "Definition" page edits it.
#include <QString>

// MySQL writes a view's creation script as "CREATE ALGORITHM=UNDEFINED DEFINER=… VIEW `v`
// AS …"; it becomes "CREATE OR REPLACE VIEW `v` AS …", which saves the view again when it
// runs ("SQL SECURITY INVOKER" is kept). Any other script is returned as it is.
QString EditableViewDefinition(const QString& script);
