// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard between an object grid and its search box: a character typed in the grid is
// appended, lower-cased, to the box, which takes the focus with the caret at the end;
// Ctrl+F in the grid focuses the box; Enter or Escape in the box gives the focus back to
// the grid.
class QLineEdit;
class TStringGridView;

void InstallGridSearchKeys(TStringGridView* grid, QLineEdit* box);

// Only the way back: Enter or Escape in `box` focuses `grid`.
void InstallBackToGrid(QLineEdit* box, TStringGridView* grid);
