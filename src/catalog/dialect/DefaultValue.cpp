// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dialect/DefaultValue.h"

#include "catalog/TDb.h"

namespace {
// The value of a string literal as a catalog writes it: quotes doubled inside, and on
// MySQL backslash escapes.
QString LiteralValue(const QString& literal, bool backslashEscapes) {
  // This drops the first and last character. The caller checks that both are quotes and that the
  // size is at least 2.
  const QString inner = literal.mid(1, literal.size() - 2);
  QString value;
  for (qsizetype i = 0; i < inner.size(); ++i) {
    const QChar c = inner.at(i);
    // A doubled quote gives one quote, and the second one is skipped; for example 'it''s' gives
    // it's.
    if (c == QLatin1Char('\'') && i + 1 < inner.size() && inner.at(i + 1) == QLatin1Char('\'')) {
      value += c;
      ++i;
    } else if (backslashEscapes && c == QLatin1Char('\\') && i + 1 < inner.size()) {
      const QChar e = inner.at(++i);
      switch (e.unicode()) {
        case 'n': value += QLatin1Char('\n'); break;
        case 'r': value += QLatin1Char('\r'); break;
        case 't': value += QLatin1Char('\t'); break;
        case '0': value += QChar(0); break;
        case 'Z': value += QChar(26); break;
        default: value += e;
      }
    } else {
      value += c;
    }
  }
  return value;
}
} // namespace

QString DefaultToComboForm(const TDb& db, const QString& storedDefault) {
  // An empty text and NULL in any letter case both mean no default and give an empty entry.
  if (storedDefault.isEmpty() || storedDefault.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QString();
  // The size test sends a lone "'" to the expression branch, where it becomes "(')".
  if (storedDefault.size() >= 2 && storedDefault.startsWith(QLatin1Char('\'')) && storedDefault.endsWith(QLatin1Char('\'')))
    return LiteralValue(storedDefault, db.isMySql());
  // Here, "((0))" becomes "(((0)))"; getDefaultColumnValueFromCombo strips this one pair again.
  return QLatin1Char('(') + storedDefault + QLatin1Char(')');
}

TDefaultItems fillDefaultItems(const TDb& db, const QString& defValue, const QString& extra) {
  TDefaultItems result;
  if (db.isMySql()) {
    // These fixed MySQL entries take indexes 0 and 1.
    result.items << QStringLiteral("(CURRENT_TIMESTAMP())") << QStringLiteral("(AUTO_INCREMENT)");
    if (extra.compare(QLatin1String("auto_increment"), Qt::CaseInsensitive) == 0) result.itemIndex = 1;
  }
  const QString entry = DefaultToComboForm(db, defValue);
  if (!entry.isEmpty()) {
    result.items << entry;
    // The column's own default, when there is one, replaces the selection of "(AUTO_INCREMENT)"
    // and selects the last entry.
    result.itemIndex = static_cast<int>(result.items.size()) - 1;
  }
  return result;
}

QString getDefaultColumnValueFromCombo(const TDb& db, const QString& ComboDefaultValue) {
  if (ComboDefaultValue.isEmpty()) return QString();
  if (ComboDefaultValue.compare(QLatin1String("(AUTO_INCREMENT)"), Qt::CaseInsensitive) == 0) return QStringLiteral(" AUTO_INCREMENT");
  // An entry that does not start with "(" is a string value, and fValue writes it as a literal.
  if (!ComboDefaultValue.startsWith(QLatin1Char('('))) return QStringLiteral(" DEFAULT ") + db.fValue(ComboDefaultValue);
  // The first and last characters are stripped on the assumption that the entry ends with ")"; for
  // example "(5)" gives " DEFAULT 5".
  return QStringLiteral(" DEFAULT ") + ComboDefaultValue.mid(1, ComboDefaultValue.size() - 2);
}
