// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Named parameters (":name") of a statement. The names are found in the statement text
// (outside literals and comments) whenever the text is set; values of parameters that keep
// their name survive a new text.
#include "foundation/sql/TSqlField.h"

#include <QString>
#include <QVariant>
#include <QVector>

class TSqlParam {
public:
  TSqlParam() = default;
  explicit TSqlParam(const QString& name) : name_(name) {}

  QString Name() const { return name_; }
  // The value; a null QVariant is SQL NULL.
  QVariant Value() const { return value_; }
  bool IsNull() const { return value_.isNull(); }
  TFieldType DataType() const { return dataType_; }

  void SetAsInteger(qint64 value) { value_ = value; dataType_ = TFieldType::LargeInt; }
  void SetAsString(const QString& value) { value_ = value; dataType_ = TFieldType::String; }
  void SetAsWideString(const QString& value) { SetAsString(value); }
  void SetAsFloat(double value) { value_ = value; dataType_ = TFieldType::Float; }
  void SetAsDateTime(const QDateTime& value) { value_ = value; dataType_ = TFieldType::DateTime; }
  void SetValue(const QVariant& value) { value_ = value; }
  void SetDataType(TFieldType type) { dataType_ = type; }
  // Sets the value to NULL.
  void Clear() { value_ = QVariant(); }

private:
  QString name_;
  QVariant value_;
  TFieldType dataType_ = TFieldType::Unknown;
};

class TSqlParams {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.isEmpty(); }
  TSqlParam& operator[](int index) { return items_[index]; }
  const TSqlParam& operator[](int index) const { return items_[index]; }
  // The parameter of that name (letter case ignored), or nullptr.
  TSqlParam* FindParam(const QString& name);
  const TSqlParam* FindParam(const QString& name) const;
  // The parameter of that name; throws ESqlError when the statement has none.
  TSqlParam& ParamByName(const QString& name);
  // Re-reads the names from a statement text; values of names that stay are kept.
  void Rebuild(const QStringList& names);
  void ClearAll() { items_.clear(); }

private:
  QVector<TSqlParam> items_;
};
