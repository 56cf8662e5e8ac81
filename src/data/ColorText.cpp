// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ColorText.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVector>

namespace {
// ColorToString and StringToColor both scan kIdents in order. The later aliases clLtGray and
// clDkGray are therefore reached only when reading, never when writing.
struct TColorIdent {
  TColor color;
  const char* name;
};

// Every colour that has a standard name; a value listed twice is written with its first name.
constexpr TColorIdent kIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clSystemColor | 10, "clActiveBorder"},
    {clSystemColor | 2, "clActiveCaption"},
    {clSystemColor | 12, "clAppWorkSpace"},
    {clSystemColor | 1, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clSystemColor | 20, "clBtnHighlight"},
    {clSystemColor | 16, "clBtnShadow"},
    {clSystemColor | 18, "clBtnText"},
    {clSystemColor | 9, "clCaptionText"},
    {clDefault, "clDefault"},
    {clSystemColor | 27, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clSystemColor | 17, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clSystemColor | 26, "clHotLight"},
    {clSystemColor | 11, "clInactiveBorder"},
    {clSystemColor | 3, "clInactiveCaption"},
    {clSystemColor | 19, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clSystemColor | 4, "clMenu"},
    {clSystemColor | 30, "clMenuBar"},
    {clSystemColor | 29, "clMenuHighlight"},
    {clSystemColor | 7, "clMenuText"},
    {clNone, "clNone"},
    {clSystemColor | 0, "clScrollBar"},
    {clSystemColor | 21, "cl3DDkShadow"},
    {clSystemColor | 22, "cl3DLight"},
    {clWindow, "clWindow"},
    {clSystemColor | 6, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clSilver, "clLtGray"},
    {clGray, "clDkGray"},
};

QColor Mix(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(static_cast<float>(a.redF() * share + b.redF() * (1 - share)),
                          static_cast<float>(a.greenF() * share + b.greenF() * (1 - share)),
                          static_cast<float>(a.blueF() * share + b.blueF() * (1 - share)));
}

// A theme colour from the application's palette.
QColor ThemeColor(quint32 index) {
  // The palette is read on every call, so the colour follows the application's current palette.
  const QPalette palette = QGuiApplication::palette();
  // `index` is the low byte of a theme colour, and several indices share one palette role.
  // Unlisted indices, such as 25 or anything above 30, fall back to the window colour.
  switch (index) {
    case 0: case 4: case 10: case 11: case 30: return palette.color(QPalette::Window);
    case 1: case 12: return palette.color(QPalette::Dark);
    case 2: case 13: case 27: case 29: return palette.color(QPalette::Highlight);
    case 3: return palette.color(QPalette::Mid);
    case 5: return palette.color(QPalette::Base);
    case 6: case 16: case 21: return palette.color(QPalette::Shadow);
    case 7: case 19: return palette.color(QPalette::WindowText);
    case 8: return palette.color(QPalette::Text);
    case 9: case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 22: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    case 26: return palette.color(QPalette::Link);
    // Index 28 (clGradientInactiveCaption) is a quarter highlight and three quarters base: a pale
    // highlight.
    case 28: return Mix(palette.color(QPalette::Highlight), palette.color(QPalette::Base), 0.25);
    default: return palette.color(QPalette::Window);
  }
}
} // namespace

// A standard name always wins over hexadecimal, so 0 is written as "clBlack", never "$00000000".
QString ColorToString(TColor color) {
  for (const TColorIdent& ident : kIdents)
    if (ident.color == color) return QString::fromLatin1(ident.name);
  // Eight zero-padded upper-case digits. For example, 0x00C0DCC1 becomes "$00C0DCC1".
  return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> StringToColor(const QString& text) {
  // Surrounding blanks are dropped, then names are tried before any number.
  const QString t = text.trimmed();
  for (const TColorIdent& ident : kIdents)
    if (t.compare(QLatin1String(ident.name), Qt::CaseInsensitive) == 0) return ident.color;
  bool ok = false;
  qint64 value = 0;
  // "$" and "0x" both mean hexadecimal, and anything else is read as decimal. toLongLong accepts a
  // leading sign, so "-1" parses.
  if (t.startsWith(QLatin1Char('$')))
    value = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    value = t.mid(2).toLongLong(&ok, 16);
  else
    value = t.toLongLong(&ok, 10);
  // Accepts -2147483648 through 0xFFFFFFFF, so both signed and unsigned 32-bit readings pass. A
  // negative value wraps on the cast, so "-1" becomes 0xFFFFFFFF.
  if (!ok || value < -2147483648LL || value > 0xFFFFFFFFLL) return std::nullopt;
  // Nine or more digits after "$" are refused even when the value fits, e.g. "$000000001".
  if (t.startsWith(QLatin1Char('$')) && t.size() > 9) return std::nullopt;  // more than eight digits
  return static_cast<TColor>(value);
}

const QVector<TNamedColor>& StandardAndExtendedColors() {
  // The list is built once, on the first call, and the returned reference stays valid for the rest
  // of the program.
  static const QVector<TNamedColor> colors{
      {clBlack, QStringLiteral("Black")},       {clMaroon, QStringLiteral("Maroon")},
      {clGreen, QStringLiteral("Green")},       {clOlive, QStringLiteral("Olive")},
      {clNavy, QStringLiteral("Navy")},         {clPurple, QStringLiteral("Purple")},
      {clTeal, QStringLiteral("Teal")},         {clGray, QStringLiteral("Gray")},
      {clSilver, QStringLiteral("Silver")},     {clRed, QStringLiteral("Red")},
      {clLime, QStringLiteral("Lime")},         {clYellow, QStringLiteral("Yellow")},
      {clBlue, QStringLiteral("Blue")},         {clFuchsia, QStringLiteral("Fuchsia")},
      {clAqua, QStringLiteral("Aqua")},         {clWhite, QStringLiteral("White")},
      {clMoneyGreen, QStringLiteral("Money Green")}, {clSkyBlue, QStringLiteral("Sky Blue")},
      {clCream, QStringLiteral("Cream")},       {clMedGray, QStringLiteral("Medium Gray")},
  };
  return colors;
}

QColor ColorToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return QColor();
  // A high byte of 0xFF selects a theme colour by its low byte. For example, clWindowText
  // (0xFF000008) gives index 8, the palette's Text.
  if ((color & 0xFF000000u) == clSystemColor) return ThemeColor(color & 0xFFu);
  // Otherwise the low byte is red, the next green and the third blue, and the high byte is
  // ignored. For example, clMoneyGreen 0xC0DCC0 gives RGB(192, 220, 192).
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color) {
  // Reverses only the plain-RGB branch: alpha is dropped, and a theme colour comes back as its
  // current RGB value.
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}
