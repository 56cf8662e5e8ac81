// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TForeignKeyField.h"

// A repeated Name overwrites its map value but is appended to FPrimaryNames again.
void TForeignKeyField::AddKey(const QString& Name, const QString& KeyValue) {
  primaryKey.insert(Name, KeyValue);
  FPrimaryNames.append(Name);
}
