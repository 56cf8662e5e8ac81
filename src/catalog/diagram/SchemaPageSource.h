// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schema page's data read from a connection's cached catalog.
#include "catalog/diagram/SchemaPage.h"

class TDb;

// The tables in catalog order without the program's own "_export_temp", "_fake_fk" and
// "_fake_fk_ref", each with its incoming and outgoing keys. Empty when the table list
// cannot be loaded.
std::vector<TSchemaPageTable> SchemaPageTables(TDb& db);
