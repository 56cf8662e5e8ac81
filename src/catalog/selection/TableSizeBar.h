// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bar in the tables grid's "Size" cell: its width in pixels grows with the table's size,
// the largest table of the connection filling the cell less 4 px.
#include <QtGlobal>

// size ÷ largest × (cellWidth − 4), rounded down; 0 when the largest size is 0 (or less) or
// the cell is too narrow.
int TableSizeBarWidth(qint64 size, qint64 largest, int cellWidth);
