// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TSqlField.h"

#include "foundation/sql/TSqlResult.h"

QString TSqlField::FieldName() const {
  // An index outside the columns, or no result, gives an empty name.
  return result_ && index_ >= 0 && index_ < result_->ColumnCount() ? result_->Columns()[index_].name : QString();
}

TFieldType TSqlField::DataType() const {
  return result_ && index_ >= 0 && index_ < result_->ColumnCount() ? result_->Columns()[index_].dataType
                                                                   : TFieldType::Unknown;
}

// A field without a result counts as NULL.
bool TSqlField::IsNull() const { return !result_ || result_->IsNull(row_, index_); }

std::string_view TSqlField::Utf8() const { return result_ ? result_->CellUtf8(row_, index_) : std::string_view(); }

QString TSqlField::AsString() const {
  const std::string_view v = Utf8();
  return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// An integer parse is tried first, then a double truncated toward zero; text that is neither gives
// 0, e.g. " 12.7 " gives 12 and "abc" gives 0.
qint64 TSqlField::AsLargeInt() const {
  const QString s = AsString().trimmed();
  bool ok = false;
  const qint64 v = s.toLongLong(&ok);
  if (ok) return v;
  const double d = s.toDouble(&ok);
  return ok ? static_cast<qint64>(d) : 0;
}

// Text that is not a number gives 0.
double TSqlField::AsFloat() const { return AsString().trimmed().toDouble(); }

QDateTime TSqlField::AsDateTime() const {
  const QString s = AsString().trimmed();
  // Formats are tried in order and the first valid one wins; seconds and milliseconds are
  // optional, and the date and time may be split by a space or by T.
  for (const char* format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                             "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
    if (dt.isValid()) return dt;
  }
  const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
  // A date alone becomes midnight of that date.
  if (d.isValid()) return QDateTime(d, QTime(0, 0));
  const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
  // A time alone is put on 1899-12-30.
  if (t.isValid()) return QDateTime(QDate(1899, 12, 30), t);
  return {};
}

bool TSqlField::AsBoolean() const {
  const QString s = AsString().trimmed();
  // PostgreSQL writes its booleans as "t" and "f".
  if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("t")) return true;
  if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("f")) return false;
  return AsLargeInt() != 0;
}

QByteArray TSqlField::AsBytes() const {
  const std::string_view v = Utf8();
  // The cell's bytes as stored, without decoding.
  return QByteArray(v.data(), static_cast<qsizetype>(v.size()));
}
