// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the program's files write them: a colour value holds red in its low byte and
// blue in its high byte (0x00BBGGRR); values 0xFF0000nn name a colour of the desktop theme
// (window text, tooltip background, …), clNone and clDefault are special values. A colour's
// text is its standard name ("clRed", "clMoneyGreen", "clWindowText") when it has one, else
// "$" and eight upper-case hexadecimal digits ("$00C0DCC0").
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

using TColor = quint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
// Colours of the desktop theme.
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;

// The colour's text: its standard name, else "$" + eight hexadecimal digits.
QString ColorToString(TColor color);
// Reads a standard name (letter case ignored), "$" + hexadecimal digits, "0x" + hexadecimal
// digits or a decimal number; nothing for any other text.
std::optional<TColor> StringToColor(const QString& text);

// The colours the colour lists offer, with readable names, in list order: the sixteen
// standard colours, then the extended ones (money green, sky blue, cream, medium gray).
struct TNamedColor {
  TColor color;
  QString caption;  // "Money Green"
};
const QVector<TNamedColor>& StandardAndExtendedColors();

// The colour to draw with: theme colours from the application's palette, clNone transparent,
// clDefault invalid (the control's own colour).
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);
