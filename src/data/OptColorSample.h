// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample of a colour option in the options dialog: an option that colours text shows
// its colour as the text on the button face; one that colours the background fills the
// sample with it under black text.
#include "data/ColorText.h"

#include <QColor>
#include <QVector>

class TOptColor;

struct TOptColorSample {
  QColor background;
  QColor text;
};

TOptColorSample OptColorSample(const TOptColor& option);

// The colours the option can take: the standard and extended colours, and before them the
// option's current colour when it is a colour of the desktop theme.
QVector<TNamedColor> OptColorChoices(const TOptColor& option);
