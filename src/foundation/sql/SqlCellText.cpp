// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlCellText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>

namespace {
void AppendInt(std::string& out, long long v) {
  // Twenty-four bytes hold any 64-bit integer in decimal, sign included, so to_chars cannot run
  // out of room and r.ptr marks the end of the digits.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void AppendUInt(std::string& out, unsigned long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

// Writes exactly two digits, with a leading zero when needed: 7 gives "07". A value of 100 or more
// keeps only its last two digits, so 123 gives "23".
void Append2(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + (v / 10) % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

// An invalid date is written as the zero date. The year is not padded, so year 999 on 5 January
// gives "999-01-05".
void AppendDate(std::string& out, const QDate& d) {
  if (!d.isValid()) {
    out.append("0000-00-00");
    return;
  }
  AppendInt(out, d.year());
  out.push_back('-');
  Append2(out, d.month());
  out.push_back('-');
  Append2(out, d.day());
}

void AppendTime(std::string& out, const QTime& t, bool withMs) {
  if (!t.isValid()) {
    out.append("00:00:00");
    return;
  }
  Append2(out, t.hour());
  out.push_back(':');
  Append2(out, t.minute());
  out.push_back(':');
  Append2(out, t.second());
  // Milliseconds are written only when asked for and not zero, and always as three digits: 45 ms
  // gives "." then '0' (45 / 100) then "45", which is ".045".
  if (withMs && t.msec() != 0) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + t.msec() / 100));
    Append2(out, t.msec() % 100);
  }
}
} // namespace

void AppendUtf8(std::string& out, QStringView text) {
  const qsizetype n = text.size();
  const char16_t* p = text.utf16();
  // Plain ASCII is copied one byte per character in one pass; anything else is encoded.
  const size_t at = out.size();
  // The output grows by one byte per UTF-16 unit up front. That size is exact only while every
  // unit is ASCII.
  out.resize(at + static_cast<size_t>(n));
  char* dst = out.data() + at;
  for (qsizetype k = 0; k < n; ++k) {
    if (p[k] >= 0x80) {
      // At the first non-ASCII unit, the bytes already copied are cut off and the whole text is
      // appended again in its toUtf8 form.
      out.resize(at);
      const QByteArray utf8 = text.toUtf8();
      out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
      return;
    }
    dst[k] = static_cast<char>(p[k]);
  }
}

void AppendValueText(std::string& out, const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString: {
      // The string, fixed-width integer and byte-array cases read the stored value in place
      // through constData, cast to the type that the case's typeId names.
      const QString* s = static_cast<const QString*>(value.constData());
      AppendUtf8(out, *s);
      return;
    }
    case QMetaType::Int: AppendInt(out, *static_cast<const int*>(value.constData())); return;
    case QMetaType::LongLong: AppendInt(out, *static_cast<const qlonglong*>(value.constData())); return;
    case QMetaType::UInt: AppendUInt(out, *static_cast<const uint*>(value.constData())); return;
    case QMetaType::ULongLong: AppendUInt(out, *static_cast<const qulonglong*>(value.constData())); return;
    case QMetaType::Short:
    case QMetaType::SChar:
    // The small signed types widen to long long through toLongLong; the small unsigned ones below
    // widen to unsigned long long.
    case QMetaType::Char: AppendInt(out, value.toLongLong()); return;
    case QMetaType::UShort:
    case QMetaType::UChar: AppendUInt(out, value.toULongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float:
      // FloatingPointShortest writes the fewest digits that read back as the same double, so 0.1
      // gives "0.1".
      AppendUtf8(out, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
      return;
    // Booleans become the words "True" and "False", not 1 and 0.
    case QMetaType::Bool: out.append(value.toBool() ? "True" : "False"); return;
    case QMetaType::QDate: AppendDate(out, value.toDate()); return;
    case QMetaType::QTime: AppendTime(out, value.toTime(), false); return;
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      // An invalid date-time is written whole as the zero date and time.
      if (!dt.isValid()) {
        out.append("0000-00-00 00:00:00");
        return;
      }
      AppendDate(out, dt.date());
      out.push_back(' ');
      AppendTime(out, dt.time(), true);
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray* b = static_cast<const QByteArray*>(value.constData());
      // Bytes are appended as they are, with no hex form and no check that they are UTF-8.
      out.append(b->constData(), static_cast<size_t>(b->size()));
      return;
    }
    default: break;
  }
  // Any type not handled above falls back to QVariant::toString, appended as UTF-8.
  AppendUtf8(out, value.toString());
}

// UInt is grouped with the 64-bit types as LargeInt because its range exceeds int's; the narrower
// integer types map to Integer and any unlisted type gives Unknown.
TFieldType FieldTypeOfMetaType(int typeId) {
  switch (typeId) {
    case QMetaType::QString: return TFieldType::String;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UChar: return TFieldType::Integer;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TFieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float: return TFieldType::Float;
    case QMetaType::Bool: return TFieldType::Boolean;
    case QMetaType::QDate: return TFieldType::Date;
    case QMetaType::QTime: return TFieldType::Time;
    case QMetaType::QDateTime: return TFieldType::DateTime;
    case QMetaType::QByteArray: return TFieldType::Bytes;
    default: break;
  }
  return TFieldType::Unknown;
}
