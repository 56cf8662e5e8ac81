// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text: the system's own text helpers with their Slovak names. Positions are 1-based
// UTF-16 character positions, as everywhere in the system; "not found" is 0.
#include <QString>
#include <QtGlobal>

// Number of occurrences of `vyskyt` in `retazec`, overlapping ones counted.
int StrVyskyt(const QString& vyskyt, const QString& retazec);
// 1-based position of the N-th non-overlapping occurrence of `R`; 0 when fewer than N.
int PosN(const QString& R, const QString& retazec, int N);
// The N-th field (0-based) of `retazec` split at `R`; empty when there are fewer than N separators.
QString StrMid(const QString& R, const QString& retazec, int N);
// The text strictly between the first `Zaciatok` and the first `Koniec` after it; empty when
// either is missing.
QString StrMedzi(const QString& Zaciatok, const QString& Koniec, const QString& retazec);
// `retazec` with every occurrence of `odstran` removed (searching again from the start).
QString StrOdstran(const QString& odstran, const QString& retazec);
// Repeatedly removes the span from the first `Zaciatok` through the first `Koniec` after it.
QString StrOdstranMedzi(const QString& Zaciatok, const QString& Koniec, const QString& retazec);
// Every `Co` replaced by `Cim`, left to right, without rescanning; unchanged when `Co` is empty.
QString StrNahrad(const QString& Co, const QString& Cim, const QString& Kde);
// Replaces the first `Co` by `Cim` until `Co` no longer occurs ("  " -> " " collapses blanks).
// When `Cim` contains `Co` it replaces once left to right instead of looping forever.
QString StrNahradSpatne(const QString& Co, const QString& Cim, const QString& Kde);
// True when `R` occurs in `retazec` as a whole word (case-sensitive; "_" separates words).
bool PosWord(const QString& R, const QString& retazec);
// Whole-word search in which "_" belongs to the word: 1 found, 0 not.
int PosExactWord(const QString& needle, const QString& haystack, bool CaseSensitive = false);

// Case mapping limited to A-Z and the Slovak and Czech accented letters.
QString Lcase(const QString& text);
QString Ucase(const QString& text);
// Slovak and Czech accented letters replaced by plain Latin letters (capital Ů stays).
QString StrBezKonvertcie(const QString& text);
// An identifier made from any text: lower case, plain letters, digits and single "_".
QString toAscii(const QString& text);

qint64 MMin(qint64 a, qint64 b);
int MMax(int a, int b);
