// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/OptColorSample.h"

#include "data/TOptColor.h"

TOptColorSample OptColorSample(const TOptColor& option) {
  // With AvailableText the colour is shown as text on the button face; otherwise it fills the
  // sample's background under black text.
  if (option.AvailableText) return {ColorToQColor(clBtnFace), ColorToQColor(option.Color)};
  return {ColorToQColor(option.Color), QColor(Qt::black)};
}

QVector<TNamedColor> OptColorChoices(const TOptColor& option) {
  QVector<TNamedColor> choices;
  // A colour with all the clSystemColor bits set is put first, under its ColorToString name, ahead
  // of the standard and extended colours.
  if ((option.Color & clSystemColor) == clSystemColor) choices.push_back({option.Color, ColorToString(option.Color)});
  choices += StandardAndExtendedColors();
  return choices;
}
