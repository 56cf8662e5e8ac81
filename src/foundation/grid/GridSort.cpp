// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/grid/GridSort.h"

#include "foundation/text/StrUtils.h"

#include <QCollator>
#include <QLocale>
#include <vector>

namespace {
// Only ASCII digits count; other Unicode digits compare as ordinary characters.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The locale's case-sensitive comparison of two characters as one-character texts.
int compareChars(QChar a, QChar b) {
  if (a == b) return 0;
  struct TCachedCollator {
    QLocale locale;
    QCollator collator;
    explicit TCachedCollator(const QLocale& l) : locale(l), collator(l) {
      collator.setCaseSensitivity(Qt::CaseSensitive);
    }
  };
  // One collator per thread, reused across calls; it is rebuilt when the default locale has
  // changed since it was made.
  thread_local TCachedCollator cached{QLocale()};
  const QLocale current;
  if (current != cached.locale) cached = TCachedCollator(current);
  const int r = cached.collator.compare(QStringView(&a, 1), QStringView(&b, 1));
  return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

// Compares two runs of digits as numbers, of any length.
int compareDigitRuns(QStringView a, QStringView b) {
  while (a.size() > 1 && a.front() == u'0') a = a.mid(1);
  while (b.size() > 1 && b.front() == u'0') b = b.mid(1);
  // Leading zeros are stripped down to one digit, so a longer run is a larger number: "0012"
  // against "9" compares "12" with "9" and gives 1. "007" and "7" are equal.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // At equal length, comparing ASCII digit code units gives numeric order.
  const int r = a.compare(b);
  return r == 0 ? 0 : (r < 0 ? -1 : 1);
}
} // namespace

int NaturalCompare(const QString& S1, const QString& S2) {
  qsizetype i = 0;
  qsizetype j = 0;
  const qsizetype n1 = S1.size();
  const qsizetype n2 = S2.size();
  while (i < n1 && j < n2) {
    const bool d1 = isDigit(S1.at(i));
    const bool d2 = isDigit(S2.at(j));
    if (d1 && d2) {
      qsizetype e1 = i;
      qsizetype e2 = j;
      while (e1 < n1 && isDigit(S1.at(e1))) ++e1;
      while (e2 < n2 && isDigit(S2.at(e2))) ++e2;
      const int r = compareDigitRuns(QStringView(S1).mid(i, e1 - i), QStringView(S2).mid(j, e2 - j));
      if (r != 0) return r > 0 ? 2 : -2;
      i = e1;
      j = e2;
      continue;
    }
    int r;
    // A digit against a non-digit compares as "0" against that character: "a1" against "ab"
    // compares "0" with "b".
    if (d1) r = compareChars(u'0', S2.at(j));
    else if (d2) r = compareChars(S1.at(i), u'0');
    else r = compareChars(S1.at(i), S2.at(j));
    if (r != 0) return r;
    ++i;
    ++j;
  }
  return 0;
}

namespace {
QString rowKey(const TStringGrid& grid, int row, int Podla, int PotomPodla, int PotomPotomPodla) {
  QString key = grid.Cell(Podla, row);
  // The cells join with ".", and the whole key is upper-cased: "b" and "2" give "B.2".
  if (PotomPodla >= 0) key += u'.' + grid.Cell(PotomPodla, row);
  if (PotomPotomPodla >= 0) key += u'.' + grid.Cell(PotomPotomPodla, row);
  return Ucase(key);
}

struct TSortRun {
  TStringGrid& grid;
  // Each key moves with its row in swapRows, so key(row) always matches the row's current cells.
  std::vector<QString>& keys;  // keys[row - base]
  int base;
  int PotomPotomPodla;
  int PotomPodla;
  TTypPremennej typ;
  int Podla;

  QString& key(int row) { return keys[static_cast<size_t>(row - base)]; }

  void swapRows(int a, int b) {
    grid.SwapRows(a, b);
    std::swap(key(a), key(b));
  }

  void sort(int iLo, int iHi) {
    while (iLo < iHi) {
      const int mid = (iLo + iHi) / 2;
      // The pivot is copied because later swaps move key(mid). For types other than TypText it is
      // only the upper-cased `Podla` cell, while the row keys still carry the other columns.
      const QString pivot = typ == TypText ? key(mid) : Ucase(grid.Cell(Podla, mid));
      int lo = iLo;
      int hi = iHi;
      do {
        while (lo < iHi && NaturalCompare(key(lo), pivot) < 0) ++lo;
        while (hi > iLo && NaturalCompare(key(hi), pivot) > 0) --hi;
        if (lo <= hi) {
          if (lo != hi) swapRows(lo, hi);
          ++lo;
          --hi;
        }
      } while (lo <= hi);
      // Recurse into the smaller part, loop on the larger one: the stack stays shallow.
      if (hi - iLo < iHi - lo) {
        if (hi > iLo) sort(iLo, hi);
        iLo = lo;
      } else {
        if (lo < iHi) sort(lo, iHi);
        iHi = hi;
      }
    }
  }
};
} // namespace

void QSort(TStringGrid& Pole, int iLo, int iHi, int PotomPotomPodla, int PotomPodla,
           TTypPremennej TypPremennej, int Podla) {
  if (iLo < 0) iLo = 0;
  // Clamps the range to the grid; an empty or one-row range returns before any key is built.
  if (iHi >= Pole.RowCount()) iHi = Pole.RowCount() - 1;
  if (iLo >= iHi) return;
  std::vector<QString> keys;
  keys.reserve(static_cast<size_t>(iHi) - static_cast<size_t>(iLo) + 1);  // 0 <= iLo < iHi here
  for (int row = iLo; row <= iHi; ++row) keys.push_back(rowKey(Pole, row, Podla, PotomPodla, PotomPotomPodla));
  Pole.BeginUpdate();  // one reset for the whole sort
  TSortRun run{Pole, keys, iLo, PotomPotomPodla, PotomPodla, TypPremennej, Podla};
  run.sort(iLo, iHi);
  Pole.EndUpdate();
}

void UsporiadajPole(TStringGrid& Pole, int Podla, TTypPremennej TypPremennej, int PotomPotomPodla,
                    int PotomPodla) {
  QSort(Pole, Pole.FixedRows(), Pole.RowCount() - 1, PotomPotomPodla, PotomPodla, TypPremennej, Podla);
}
