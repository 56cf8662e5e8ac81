// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/StrUtils.h"

#include <QLocale>

// The next search starts one past each hit, so overlapping hits count: "aa" in "aaaa" gives 3. An
// empty `vyskyt` returns 0; otherwise the loop would never advance.
int StrVyskyt(const QString& vyskyt, const QString& retazec) {
  if (vyskyt.isEmpty()) return 0;
  int count = 0;
  qsizetype from = 0;
  while (true) {
    const qsizetype hit = retazec.indexOf(vyskyt, from);
    if (hit < 0) break;
    ++count;
    from = hit + 1;
  }
  return count;
}

int PosN(const QString& R, const QString& retazec, int N) {
  if (R.isEmpty() || N < 1) return 0;
  qsizetype from = 0;
  for (int i = 1;; ++i) {
    const qsizetype hit = retazec.indexOf(R, from);
    if (hit < 0) return 0;
    if (i == N) return static_cast<int>(hit) + 1;
    // The search resumes after the whole hit, so hits do not overlap: "aa" in "aaaa" with N = 2
    // gives 3.
    from = hit + R.size();
  }
}

QString StrMid(const QString& R, const QString& retazec, int N) {
  // With no separator the whole text is field 0 and every other field is empty.
  if (R.isEmpty()) return N == 0 ? retazec : QString();
  qsizetype start = 0;
  // Skips N separators, then takes the text up to the next separator or the end. StrMid(";",
  // "a;b;c", 1) gives "b". A negative N skips none and gives field 0.
  for (int i = 0; i < N; ++i) {
    const qsizetype hit = retazec.indexOf(R, start);
    if (hit < 0) return QString();
    start = hit + R.size();
  }
  const qsizetype end = retazec.indexOf(R, start);
  return end < 0 ? retazec.mid(start) : retazec.mid(start, end - start);
}

QString StrMedzi(const QString& Zaciatok, const QString& Koniec, const QString& retazec) {
  if (Zaciatok.isEmpty() || Koniec.isEmpty()) return QString();
  const qsizetype a = retazec.indexOf(Zaciatok);
  if (a < 0) return QString();
  const qsizetype start = a + Zaciatok.size();
  // `Koniec` is searched only after `Zaciatok`: StrMedzi("<", ">", "a<b>c<d>") gives "b".
  const qsizetype b = retazec.indexOf(Koniec, start);
  if (b < 0) return QString();
  return retazec.mid(start, b - start);
}

QString StrOdstran(const QString& odstran, const QString& retazec) {
  if (odstran.isEmpty()) return retazec;
  QString s = retazec;
  qsizetype hit;
  while ((hit = s.indexOf(odstran)) >= 0) s.remove(hit, odstran.size());
  return s;
}

QString StrOdstranMedzi(const QString& Zaciatok, const QString& Koniec, const QString& retazec) {
  if (Zaciatok.isEmpty() || Koniec.isEmpty()) return retazec;
  QString s = retazec;
  while (true) {
    const qsizetype a = s.indexOf(Zaciatok);
    if (a < 0) break;
    const qsizetype b = s.indexOf(Koniec, a + Zaciatok.size());
    if (b < 0) break;
    s.remove(a, b + Koniec.size() - a);
  }
  return s;
}

QString StrNahrad(const QString& Co, const QString& Cim, const QString& Kde) {
  if (Co.isEmpty()) return Kde;
  QString s = Kde;
  return s.replace(Co, Cim, Qt::CaseSensitive);
}

QString StrNahradSpatne(const QString& Co, const QString& Cim, const QString& Kde) {
  if (Co.isEmpty()) return Kde;
  if (Cim.contains(Co)) return StrNahrad(Co, Cim, Kde);  // would never end
  QString s = Kde;
  qsizetype hit;
  while ((hit = s.indexOf(Co)) >= 0) s.replace(hit, Co.size(), Cim);
  return s;
}

namespace {
// Only letters and digits count as word characters, so "_", blanks and punctuation all end a word.
bool isWordChar(QChar c) { return c.isLetterOrNumber(); }
} // namespace

bool PosWord(const QString& R, const QString& retazec) {
  if (R.isEmpty()) return false;
  qsizetype from = 0;
  while (true) {
    const qsizetype hit = retazec.indexOf(R, from);
    if (hit < 0) return false;
    const qsizetype end = hit + R.size();
    const bool leftOk = hit == 0 || !isWordChar(retazec.at(hit - 1));
    const bool rightOk = end >= retazec.size() || !isWordChar(retazec.at(end));
    if (leftOk && rightOk) return true;
    // A hit inside a longer word is skipped, and the search resumes one character later so that
    // overlapping hits are tried.
    from = hit + 1;
  }
}

int PosExactWord(const QString& needle, const QString& haystack, bool CaseSensitive) {
  QString n = needle;
  QString h = haystack;
  if (!CaseSensitive) {
    const QLocale locale;
    n = locale.toUpper(n);
    h = locale.toUpper(h);
  }
  if (n.isEmpty()) return 0;
  // Putting letters between the needle and an adjacent "_" makes such a hit part of a longer word.
  // Example: "id" in "my_id" becomes "ID" in "MY_xXxID", and PosWord no longer finds it, so the
  // result is 0.
  h = StrNahrad(n + QStringLiteral("_"), n + QStringLiteral("xXx_"), h);
  h = StrNahrad(QStringLiteral("_") + n, QStringLiteral("_xXx") + n, h);
  return PosWord(n, h) ? 1 : 0;
}

namespace {
struct TLetter {
  char16_t upper;
  char16_t lower;
  char16_t plainUpper;  // 0: stays
  char16_t plainLower;
};

// The accented letters the helpers know, upper and lower case.
constexpr TLetter kLetters[] = {
    {u'Á', u'á', u'A', u'a'}, {u'Ä', u'ä', u'A', u'a'}, {u'Č', u'č', u'C', u'c'},
    {u'Ď', u'ď', u'D', u'd'}, {u'É', u'é', u'E', u'e'}, {u'Ě', u'ě', u'E', u'e'},
    {u'Í', u'í', u'I', u'i'}, {u'Ĺ', u'ĺ', u'L', u'l'}, {u'Ľ', u'ľ', u'L', u'l'},
    {u'Ň', u'ň', u'N', u'n'}, {u'Ó', u'ó', u'O', u'o'}, {u'Ô', u'ô', u'O', u'o'},
    {u'Ő', u'ő', u'O', u'o'}, {u'Ŕ', u'ŕ', u'R', u'r'}, {u'Ř', u'ř', u'R', u'r'},
    {u'Š', u'š', u'S', u's'}, {u'Ť', u'ť', u'T', u't'}, {u'Ú', u'ú', u'U', u'u'},
    {u'Ü', u'ü', u'U', u'u'}, {u'Ů', u'ů', 0, u'u'},       {u'Ý', u'ý', u'Y', u'y'},
    {u'Ž', u'ž', u'Z', u'z'},
};

template <typename F>
QString mapChars(const QString& text, F f) {
  QString out = text;
  QChar* data = out.data();
  // Maps each UTF-16 unit of a copy through `f`; surrogate halves pass through unmapped.
  for (qsizetype i = 0; i < out.size(); ++i) data[i] = QChar(f(data[i].unicode()));
  return out;
}
} // namespace

QString Lcase(const QString& text) {
  return mapChars(text, [](char16_t c) -> char16_t {
    // ASCII letters shift by 32; non-ASCII characters missing from the table, such as Greek
    // letters, stay as they are.
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c < 0x80) return c;
    for (const TLetter& l : kLetters)
      if (l.upper == c) return l.lower;
    return c;
  });
}

QString Ucase(const QString& text) {
  return mapChars(text, [](char16_t c) -> char16_t {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c < 0x80) return c;
    for (const TLetter& l : kLetters)
      if (l.lower == c) return l.upper;
    return c;
  });
}

QString StrBezKonvertcie(const QString& text) {
  return mapChars(text, [](char16_t c) -> char16_t {
    if (c < 0x80) return c;
    for (const TLetter& l : kLetters) {
      // Each entry checks the capital before the small letter. A capital whose plain form is 0 (Ů)
      // is returned unchanged.
      if (l.upper == c) return l.plainUpper ? l.plainUpper : c;
      if (l.lower == c) return l.plainLower;
    }
    return c;
  });
}

QString toAscii(const QString& text) {
  // Example: "Dĺžka (m)" -> "dĺžka (m)" -> "dlzka (m)" -> "dlzka_m_". A run of other characters
  // becomes a single "_", and characters outside the table become "_" as well.
  const QString plain = StrBezKonvertcie(QLocale().toLower(text));
  QString out;
  out.reserve(plain.size());
  for (const QChar ch : plain) {
    const char16_t c = ch.unicode();
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')) {
      out.append(ch);
    } else if (!out.endsWith(u'_')) {
      out.append(u'_');
    }
  }
  if (out.isEmpty()) out = QStringLiteral("_");
  // An identifier must not start with a digit: "3d" becomes "_3d". An empty text gives "_".
  if (out.at(0).isDigit()) out.prepend(u'_');
  return out;
}

qint64 MMin(qint64 a, qint64 b) { return a < b ? a : b; }
int MMax(int a, int b) { return a > b ? a : b; }
