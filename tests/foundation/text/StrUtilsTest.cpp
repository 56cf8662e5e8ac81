// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/StrUtils.h"
#include "support/TestText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Shared case row for the three-text functions: StrMedzi and StrNahrad read `a` and `b` as their
// two markers or texts and `c` as the input, while the single-input tests set only `a` and leave
// `b` and `c` null.
struct TextCase {
  const char* a;
  const char* b;
  const char* c;
  const char* expected;
};
} // namespace

TEST(StrUtils, StrVyskytCountsOverlappingOccurrences) {
  // Overlapping counting restarts one character after each hit, so "aa" in "aaaa" is found at
  // offsets 0, 1 and 2, giving 3; an empty search text or an empty input counts 0.
  struct { const char* what; const char* in; int expected; } cases[] = {
      {"aa", "aaaa", 3}, {"a", "banana", 3}, {"ana", "banana", 2}, {"x", "banana", 0},
      {"", "banana", 0}, {"abc", "", 0},      {"č", "čačč", 3},
  };
  // The streamed text is appended to the failure message, so a failing row names its own case.
  for (const auto& c : cases) EXPECT_EQ(StrVyskyt(q(c.what), q(c.in)), c.expected) << c.what << " in " << c.in;
}

TEST(StrUtils, PosNCountsWithoutOverlap) {
  // PosN gives the 1-based position of the n-th hit and resumes after the whole match, so "aa" in
  // "aaaa" is at 1, then at 3, and there is no third (0); "." in "5.1.2024" is second at 4; n of 0
  // or an empty search text give 0.
  struct { const char* what; const char* in; int n; int expected; } cases[] = {
      {"aa", "aaaa", 1, 1}, {"aa", "aaaa", 2, 3}, {"aa", "aaaa", 3, 0}, {".", "5.1.2024", 2, 4},
      {".", "5.1.2024", 3, 0}, {"x", "abc", 1, 0}, {"a", "abc", 0, 0}, {"", "abc", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PosN(q(c.what), q(c.in), c.n), c.expected) << c.what << " #" << c.n << " in " << c.in;
}

TEST(StrUtils, StrMidTakesTheNthField) {
  // Fields are counted from 0; an index past the last field gives "", an empty field between two
  // separators stays "", a separator may be longer than one character, and a text without the
  // separator is its own field 0.
  struct { const char* sep; const char* in; int n; const char* expected; } cases[] = {
      {",", "a,b,c", 0, "a"}, {",", "a,b,c", 1, "b"}, {",", "a,b,c", 2, "c"}, {",", "a,b,c", 3, ""},
      {",", "a,,c", 1, ""},   {"::", "x::y::z", 2, "z"}, {",", "abc", 0, "abc"}, {",", "", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StrMid(q(c.sep), q(c.in), c.n), q(c.expected)) << c.in << " #" << c.n;
}

TEST(StrUtils, StrMedziTakesTheTextBetweenMarkers) {
  // The end marker is looked for only after the first start marker, so ") before (x" gives "" and
  // "a[b]c]" stops at the first "]"; with equal markers "ab12ab34ab" yields the first span, "12".
  const TextCase cases[] = {
      {"(", ")", "f(x) + g(y)", "x"}, {"[", "]", "a[b]c]", "b"}, {"(", ")", "no markers", ""},
      {"(", ")", "open ( only", ""},  {"(", ")", ") before (x", ""}, {"<", ">", "<>", ""},
      {"ab", "ab", "ab12ab34ab", "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrMedzi(q(c.a), q(c.b), q(c.c)), q(c.expected)) << c.c;
}

TEST(StrUtils, StrOdstranRemovesEveryOccurrenceAgainFromTheStart) {
  // Removal starts over from the beginning until nothing is left: in "aabb" the "ab" at index 1
  // goes, the remaining "ab" goes next, and the result is empty; an empty search text leaves the
  // input as it is.
  struct { const char* what; const char* in; const char* expected; } cases[] = {
      {"ab", "xabyab", "xy"}, {"ab", "aabb", ""},  // removing "ab" leaves a new "ab"
      {"x", "abc", "abc"},    {"", "abc", "abc"}, {" ", " a b ", "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrOdstran(q(c.what), q(c.in)), q(c.expected)) << c.in;
}

TEST(StrUtils, StrOdstranMedziRemovesMarkedSpans) {
  // Each span runs from a start marker to the first end marker after it and both markers are
  // removed with it; in "((x))" the span is "((x)", so one ")" stays.
  const TextCase cases[] = {
      {"/*", "*/", "a/*x*/b/*y*/c", "abc"},
      {"'", "'", "select 'a' + 'b' from t", "select  +  from t"},
      {"/*", "*/", "a/*x*/b/*unclosed", "ab/*unclosed"},  // an unmatched start stays with the rest
      {"(", ")", "((x))", ")"},
      {"(", ")", "plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrOdstranMedzi(q(c.a), q(c.b), q(c.c)), q(c.expected)) << c.c;
}

TEST(StrUtils, StrNahradReplacesLeftToRightWithoutRescanning) {
  // One left-to-right pass that never scans inserted text: in "banana" each "a" becomes "aa",
  // giving "baanaanaa", and "aaaa" with "aa"→"a" gives "aa" because the two new "a"s are not
  // joined again; matching is case-sensitive, so "ab" in "abAb" stays.
  const TextCase cases[] = {
      {"a", "aa", "banana", "baanaanaa"}, {"aa", "a", "aaaa", "aa"}, {"", "x", "abc", "abc"},
      {"x", "", "axbxc", "abc"},          {"Ab", "c", "abAb", "abc"}, {"'", "''", "it's", "it''s"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrNahrad(q(c.a), q(c.b), q(c.c)), q(c.expected)) << c.c;
}

TEST(StrUtils, StrNahradSpatneRescansUntilGone) {
  // Passes repeat while the searched text remains, so six blanks shrink to one and "aaaa" to "a";
  // when the replacement holds the searched text, one pass is all that happens, so "ab" becomes
  // "aab" and the loop ends.
  const TextCase cases[] = {
      {"  ", " ", "a  b     c", "a b c"}, {"  ", " ", "      ", " "}, {"aa", "a", "aaaa", "a"},
      {"x", "y", "abc", "abc"},            {"", "y", "abc", "abc"},
      {"a", "aa", "ab", "aab"},  // a replacement that holds the searched text is done once, not forever
  };
  for (const auto& c : cases) EXPECT_EQ(StrNahradSpatne(q(c.a), q(c.b), q(c.c)), q(c.expected)) << c.c;
}

TEST(StrUtils, PosWordFindsWholeWordsOnly) {
  // A match counts only where the characters on both sides are not word characters: letters and
  // digits join a word ("ORDERSX", "ORDERS2"), while ".", "(", "_" and the ends of the text
  // separate; after a failed hit the search goes on to a later whole word, and matching is
  // case-sensitive.
  struct { const char* word; const char* in; bool expected; } cases[] = {
      {"ORDERS", "FROM ORDERS o", true}, {"ORDERS", "FROM ORDERSX", false}, {"ORDERS", "FROM XORDERS", false},
      {"ORDERS", "ORDERS", true},        {"ORDERS", "db.ORDERS", true},     {"ORDERS", "(ORDERS)", true},
      {"ORDERS", "ORDERS_OLD", true},  // "_" separates words here
      {"ORDERS", "orders", false},      {"ORDERS", "ORDERS2 ORDERS", true}, {"ab", "abab ab", true},
      {"", "abc", false},               {"č", "ač č", true},
  };
  for (const auto& c : cases) EXPECT_EQ(PosWord(q(c.word), q(c.in)), c.expected) << c.word << " in " << c.in;
}

TEST(StrUtils, PosExactWordTreatsUnderscoreAsPartOfTheWord) {
  // Unlike PosWord, "_" joins a word, so "ORDERS_OLD" and "OLD_ORDERS" do not match; with `cs`
  // false case is ignored, with `cs` true "orders" misses "ORDERS"; the result is 1 or 0.
  struct { const char* word; const char* in; bool cs; int expected; } cases[] = {
      {"ORDERS", "FROM ORDERS o", false, 1},      {"ORDERS", "FROM ORDERS_OLD", false, 0},
      {"ORDERS", "FROM OLD_ORDERS", false, 0},    {"orders", "from db.ORDERS", false, 1},
      {"ORDERS", "join (ORDERS)", false, 1},      {"orders", "FROM ORDERS", true, 0},
      {"ORDERS", "FROM ORDERS_OLD, ORDERS", false, 1}, {"ORDERS", "", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PosExactWord(q(c.word), q(c.in), c.cs), c.expected) << c.word << " in " << c.in;
}

TEST(StrUtils, CaseMappingCoversSlovakAndCzechLettersOnly) {
  // The two strings are aligned character by character, so each lower letter must map to the upper
  // letter at the same index and back.
  const QString lower = q("áäčďéěíĺľňóôőŕřšťúüůýž abc xyz");
  const QString upper = q("ÁÄČĎÉĚÍĹĽŇÓÔŐŔŘŠŤÚÜŮÝŽ ABC XYZ");
  EXPECT_EQ(Ucase(lower), upper);
  EXPECT_EQ(Lcase(upper), lower);
  // Letters outside the table stay as they are.
  EXPECT_EQ(Ucase(q("ßøæ1_-")), q("ßøæ1_-"));
  EXPECT_EQ(Lcase(q("ØÆ")), q("ØÆ"));
  // A null string maps to an equal (null) string.
  EXPECT_EQ(Ucase(QString()), QString());
}

TEST(StrUtils, StrBezKonvertcieKeepsCapitalURing) {
  // Diacritics are stripped from the letters in the table except capital Ů, which stays while
  // lower ů becomes u; characters outside the table such as ß and € pass through.
  const TextCase cases[] = {
      {"Žltý kôň úpel ďábelské ódy", nullptr, nullptr, "Zlty kon upel dabelske ody"},
      {"ÁÄČĎÉĚÍĹĽŇÓÔŐŔŘŠŤÚÜÝŽ", nullptr, nullptr, "AACDEEILLNOOORRSTUUYZ"},
      {"Ůů", nullptr, nullptr, "Ůu"},
      {"ß€", nullptr, nullptr, "ß€"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrBezKonvertcie(q(c.a)), q(c.expected)) << c.a;
}

TEST(StrUtils, ToAsciiMakesIdentifiers) {
  // The default locale is set here and not restored in this test, so it stays in force for later
  // tests in the same process.
  QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
  // Text is lowered, stripped of diacritics, and each run of other characters becomes one "_"; an
  // empty or all-symbol input gives "_", a leading digit gets a "_" in front, and underscores
  // already at the edges stay.
  const TextCase cases[] = {
      {"Čísla Objednávok", nullptr, nullptr, "cisla_objednavok"},
      {"a  --  b", nullptr, nullptr, "a_b"},
      {"", nullptr, nullptr, "_"},
      {"!!!", nullptr, nullptr, "_"},
      {"2024 sales", nullptr, nullptr, "_2024_sales"},
      {"_x_", nullptr, nullptr, "_x_"},
      {"Tab\tLine", nullptr, nullptr, "tab_line"},
  };
  for (const auto& c : cases) EXPECT_EQ(toAscii(q(c.a)), q(c.expected)) << c.a;
}

TEST(StrUtils, MMinAndMMax) {
  EXPECT_EQ(MMin(3, -4), -4);
  // Values beyond the 32-bit range check that the functions also work on 64-bit integers.
  EXPECT_EQ(MMin(Q_INT64_C(9000000000), Q_INT64_C(8000000000)), Q_INT64_C(8000000000));
  EXPECT_EQ(MMax(3, -4), 3);
  EXPECT_EQ(MMax(-1, -1), -1);
}
