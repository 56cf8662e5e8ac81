// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One column of a table or view as the catalog lists it, with the tests that classify its
// type and the texts the grids and dialogs show for it.
#include "catalog/TForeignKeyField.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TFk;

class TColumn {
public:
  TColumn() = default;
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  QString table;         // the owning table as the catalog reports it
  QString name;
  QString dataType;      // bare type name
  QString columnType;    // full type text; the declared type on SQLite; empty for MS SQL views
  QString defaultValue;
  bool isNullable = false;
  QString columnKey;     // "PRI" for primary-key columns
  QString extra;         // "auto_increment" on MySQL; " SPARSE", " IDENTITY(s,i)", " ROWGUIDCOL" on MS SQL
  QString Description;   // column comment (MS SQL extended property)
  int width = 0;         // former grid width of a column the data view hid
  // Display fields of referenced rows; no loader fills them.
  std::vector<std::unique_ptr<TForeignKeyFieldList>> ForeignKeyFields;

  // --- Classification ---
  bool isAutoIncrement() const;
  bool isBoolean() const;
  bool isInteger() const;
  bool isNumeric() const;
  bool isDate() const;
  bool isDateTime() const;
  bool isPrimary() const;
  // Whether the ORDER BY text names this column: bare and followed by a blank or a comma,
  // in back-quotes, or in square brackets.
  bool isSorted(const QString& OrderBy) const;

  // --- Texts ---
  QString nameWithDescription() const;
  QString descriptionSafe() const;
  // Six blanks before the name for numeric columns, after it otherwise: room for the key
  // icons the data grid draws at the start or the end of the header.
  QString addSpacesToName(const QString& Name) const;
  static QString GetColumnNamesCsv(const std::vector<std::unique_ptr<TColumn>>& columns);

  // --- Foreign keys (FkListFrom: the table's outgoing keys, FkList: its incoming keys) ---
  bool hasFkFrom(const QList<TFk*>& FkListFrom) const;
  bool hasFkTo(const std::vector<std::unique_ptr<TFk>>* FkList) const;
  // The last outgoing key that has this column among its own columns, or nullptr.
  TFk* getFkFrom(const QList<TFk*>& FkListFrom) const;
  // The name with addSpacesToName applied once for each of: primary key, outgoing key,
  // incoming key.
  QString getNameWithImgs(const std::vector<std::unique_ptr<TFk>>* FkList, const QList<TFk*>& FkListFrom) const;
};

using TColumnList = std::vector<std::unique_ptr<TColumn>>;
