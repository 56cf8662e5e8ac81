// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a laid-out foreign-key diagram into a 24-bit picture of the layout's size.
#include "catalog/diagram/FkDiagramGeometry.h"

#include <QColor>
#include <QImage>

namespace FkDiagramColors {
inline const QColor Text{0xEA, 0xE2, 0xD5};
inline const QColor GreyText{0x16, 0x7E, 0xA1};
inline const QColor BoxFill{0x14, 0x35, 0x4A};
inline const QColor Background{0x12, 0x22, 0x28};
inline const QColor Rule{0x18, 0x4D, 0x4E};
inline const QColor Connector{0x16, 0x8A, 0x91};
inline const QColor Shadow{0x12, 0x42, 0x54};
inline const QColor PkText{0x2F, 0xC5, 0xA9};
}  // namespace FkDiagramColors

// The picture (RGB888) of the layout; a null picture when its width or height is not
// positive.
QImage PaintFkDiagram(const TFkDiagramGeometry& geometry);
