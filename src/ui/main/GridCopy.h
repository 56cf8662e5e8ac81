// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C in a string grid of the main window copies the current cell's text; a cell that
// holds the NULL marker copies an empty text.
class TStringGridView;

void InstallGridCopy(TStringGridView* view);
