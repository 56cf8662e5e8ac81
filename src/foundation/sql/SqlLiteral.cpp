// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlLiteral.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

QString DateTimeText(const QDateTime& dt) {
  const QTime t = dt.time();
  return dt.toString(t.msec() != 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

QString SqlQuoteValue(const QString& value, TEngine engine) {
  QString body = value;
  // Doubling quotes comes first: the text it's becomes the body it''s. On MySQL, every backslash
  // is then doubled as well.
  body.replace(QLatin1Char('\''), QLatin1String("''"));
  if (engine == TEngine::MySql) body.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  // PostgreSQL: a standard string, which reads a backslash as itself only while the session
  // keeps standard_conforming_strings on; with a backslash, the escape string E'' reads the
  // same under either setting.
  if (engine == TEngine::Postgres && body.contains(QLatin1Char('\\')))
    return QLatin1String("E'") + body.replace(QLatin1Char('\\'), QLatin1String("\\\\")) + QLatin1Char('\'');
  // The N prefix makes MS SQL read the literal as Unicode text.
  return (engine == TEngine::MsSql ? QLatin1String("N'") : QLatin1String("'")) + body + QLatin1Char('\'');
}

QString SqlLiteral(const QVariant& value, TEngine engine) {
  // A null QVariant gives NULL whatever its type, before the type switch is reached.
  if (value.isNull()) return QStringLiteral("NULL");
  switch (value.typeId()) {
    case QMetaType::Bool:
      // PostgreSQL gets TRUE and FALSE; every other engine gets 1 and 0.
      if (engine == TEngine::Postgres) return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: return QString::number(value.toULongLong());
    case QMetaType::Double:
    // Seventeen significant digits read back as the same double, but some values show more digits
    // than typed: 0.1 gives 0.10000000000000001.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate: return SqlQuoteValue(value.toDate().toString(QStringLiteral("yyyy-MM-dd")), engine);
    // A time is written without its milliseconds; only date-times keep them, through DateTimeText.
    case QMetaType::QTime: return SqlQuoteValue(value.toTime().toString(QStringLiteral("HH:mm:ss")), engine);
    case QMetaType::QDateTime: return SqlQuoteValue(DateTimeText(value.toDateTime()), engine);
    case QMetaType::QByteArray: {
      // The bytes 0x01 0xAB give the hex "01ab". That is written decode('01ab', 'hex') on
      // PostgreSQL, 0x01ab on MS SQL and X'01ab' elsewhere.
      const QString hex = QString::fromLatin1(value.toByteArray().toHex());
      if (engine == TEngine::Postgres) return QLatin1String("decode('") + hex + QLatin1String("', 'hex')");
      return engine == TEngine::MsSql ? QLatin1String("0x") + hex : QLatin1String("X'") + hex + QLatin1Char('\'');
    }
    default: break;
  }
  // Every other type goes through toString and is quoted as text.
  return SqlQuoteValue(value.toString(), engine);
}
