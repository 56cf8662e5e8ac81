// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing the small pictures of header and schema cells.
#include "data/DataCellStyle.h"

#include <QList>
#include <QRect>

class QPainter;

// One picture with its left edge at x, centred in the cell's height (lowered by its drop).
void drawHeaderIcon(QPainter& painter, THeaderIconPlace place, const QRect& cell);
void drawHeaderIcons(QPainter& painter, const QList<THeaderIconPlace>& places, const QRect& cell);
