// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display fields of one referenced row: its key values and the text shown for it.
// Containers of these exist in the connection record and in each column; nothing fills
// them yet.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TForeignKeyField {
public:
  QStringList FPrimaryNames;
  QMap<QString, QString> primaryKey;  // column name → key value
  QString value;

  void AddKey(const QString& Name, const QString& KeyValue);
  QString GetKey(const QString& Name) const { return primaryKey.value(Name); }
};

using TForeignKeyFieldList = std::vector<std::unique_ptr<TForeignKeyField>>;
