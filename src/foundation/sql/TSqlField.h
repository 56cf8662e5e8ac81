// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns of a result and a read-only view of one field of the current row.
#include <QDateTime>
#include <QString>
#include <string_view>

enum class TFieldType { Unknown, String, Memo, Integer, LargeInt, Float, Boolean, Date, Time, DateTime, Blob, Bytes };

struct TSqlColumn {
  QString name;
  TFieldType dataType = TFieldType::Unknown;
};

class TSqlResult;

// One field of one row of a result. Cheap to copy; valid while the result is unchanged.
class TSqlField {
public:
  TSqlField() = default;
  TSqlField(const TSqlResult* result, qint64 row, int index) : result_(result), row_(row), index_(index) {}

  bool Valid() const { return result_ != nullptr; }
  int Index() const { return index_; }
  QString FieldName() const;
  TFieldType DataType() const;
  bool IsNull() const;
  // The value as it is held: UTF-8 text (the raw bytes for binary values).
  std::string_view Utf8() const;
  QString AsString() const;
  // The value read as 8-bit text and widened. Every driver here already delivers UTF-8.
  QString AsAnsiString() const { return AsString(); }
  int AsInteger() const { return static_cast<int>(AsLargeInt()); }
  qint64 AsLargeInt() const;
  double AsFloat() const;
  QDateTime AsDateTime() const;
  bool AsBoolean() const;
  QByteArray AsBytes() const;

private:
  const TSqlResult* result_ = nullptr;
  qint64 row_ = -1;
  int index_ = -1;
};
