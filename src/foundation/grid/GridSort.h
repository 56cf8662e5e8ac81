// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Natural ordering of texts and sorting the rows of a text grid by up to three key columns.
#include "foundation/grid/TStringGrid.h"

#include <QString>

// Value type of a sort key.
enum TTypPremennej { TypCislo = 0, TypText = 1, TypDatum = 2 };

// Natural order: runs of digits compare as numbers (2 when S1's number is larger, -2 when
// smaller); other characters compare with the locale's case-sensitive comparison (-1, 1).
// When either text runs out first the result is 0: "abc" equals "abcd".
int NaturalCompare(const QString& S1, const QString& S2);

// Quicksort of the rows iLo..iHi of the grid. A row's key is the cell of column `Podla`,
// followed by "." and the cell of `PotomPodla` and then of `PotomPotomPodla` when those are
// given (>= 0); keys compare upper-cased with NaturalCompare. The pivot's key includes the
// second and third columns only for TypText. Whole rows are swapped.
void QSort(TStringGrid& Pole, int iLo, int iHi, int PotomPotomPodla, int PotomPodla,
           TTypPremennej TypPremennej, int Podla);

// Sorts the non-fixed rows of the grid ascending (QSort of FixedRows .. RowCount - 1).
void UsporiadajPole(TStringGrid& Pole, int Podla, TTypPremennej TypPremennej, int PotomPotomPodla = -1,
                    int PotomPodla = -1);
