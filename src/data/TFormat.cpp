// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TFormat.h"

#include "foundation/text/StrUtils.h"

namespace {
// Separates the four fields of the text form. A field that contains this character would shift the
// fields after it when the line is read back.
const QChar kSeparator(0x0008);
}

TFormat::TFormat(TColor color_, const QString& column_, const QString& condition_, const QString& value_)
    : column(column_), condition(condition_), value(value_), color(color_) {}

const QStringList& TFormat::Conditions() {
  static const QStringList conditions{QStringLiteral("="), QStringLiteral("contains"), QStringLiteral(">"),
                                      QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")};
  return conditions;
}

QString TFormat::AsString() const {
  // A colour text that could not be read goes out exactly as it came in, so such a line survives
  // an Assign followed by AsString.
  const QString colorText = HasColor() ? ColorToString(color) : colorText_;
  return colorText + kSeparator + column + kSeparator + condition + kSeparator + value;
}

bool TFormat::Assign(const QString& line) {
  // The leading separator makes field 1 the text before the line's first separator. The five
  // trailing separators make fields 2 to 4 exist even for a short line, so a line holding only a
  // colour reads with empty column, condition and value.
  const QString framed = kSeparator + line + QString(5, kSeparator);
  const QString sep(kSeparator);
  const QString colorText = StrMid(sep, framed, 1);
  column = StrMid(sep, framed, 2);
  condition = StrMid(sep, framed, 3);
  value = StrMid(sep, framed, 4);
  const std::optional<TColor> read = StringToColor(colorText);
  // A readable colour clears the kept text, which is what makes HasColor true.
  if (read) {
    color = *read;
    colorText_.clear();
    return true;
  }
  colorText_ = colorText;
  return false;
}

int TFormat::GetColumnCol(const QStringList& columns) const { return static_cast<int>(columns.indexOf(column)); }

int TFormat::GetColumnCol(const TColumnList& columns) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i]->name == column) return static_cast<int>(i);
  return -1;
}

bool TFormat::Holds(const QString& CompareValue) const {
  // The comparison goes by UTF-16 code units, so "10" < "9" and "B" < "a".
  const int order = QString::compare(CompareValue, value, Qt::CaseSensitive);  // code unit by code unit
  if (condition == QLatin1String("=")) return order == 0;
  if (condition == QLatin1String(">")) return order > 0;
  if (condition == QLatin1String("<")) return order < 0;
  if (condition == QLatin1String(">=")) return order >= 0;
  if (condition == QLatin1String("<=")) return order <= 0;
  // An empty value never matches "contains", although every text contains the empty string. A
  // condition not listed here never holds.
  if (condition == QLatin1String("contains")) return !value.isEmpty() && CompareValue.contains(value, Qt::CaseSensitive);
  return false;
}

bool TFormat::ChangeColorByRule(QBrush& brush, const QString& CompareValue) const {
  if (!Holds(CompareValue)) return false;
  // A rule whose colour text is unreadable still counts as holding but leaves the brush as it was.
  if (HasColor()) brush.setColor(ColorToQColor(color));
  return true;
}

const TFormat* FirstMatchingFormat(const std::vector<std::unique_ptr<TFormatBase>>& formatList, const QStringList& columns,
                                   const QStringList& rowValues) {
  for (const auto& base : formatList) {
    // Entries of other TFormatBase types are skipped, as are rules whose column index falls
    // outside rowValues.
    const auto* format = dynamic_cast<const TFormat*>(base.get());
    if (format == nullptr) continue;
    const int col = format->GetColumnCol(columns);
    if (col < 0 || col >= rowValues.size()) continue;
    if (format->Holds(rowValues.at(col))) return format;
  }
  return nullptr;
}
