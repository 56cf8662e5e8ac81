// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/SqlScript.h"

#include <gtest/gtest.h>

namespace {
// Table-driven tests fix how a SQL script is cut into batches: a GO line, MySQL-style DELIMITER
// lines, blank input and each kind of line break. Each SplitCase pairs a script with the exact
// batches expected. The loop reports a mismatch by the case's name. The byte splitter is checked
// to keep the file's bytes and line breaks and to agree with the text splitter once its batches
// are decoded as UTF-8. SqlScriptLines and IsGoLine are tested apart for the line rules the batch
// cases also use.
struct SplitCase {
  const char* name;
  QString script;
  QStringList batches;
};

// Batches keep their inner line breaks as written, while the separating line or delimiter is
// removed and the text before a delimiter is trimmed on the right: "END $$  " ends the procedure
// batch as "END", and "SELECT 3 //" gives "SELECT 3".
TEST(SqlScriptTest, SplitsScriptsIntoBatches) {
  const QList<SplitCase> cases = {
      {"one batch of two statements", QStringLiteral("SELECT 1;\r\nSELECT 2;"),
       {QStringLiteral("SELECT 1;\r\nSELECT 2;")}},
      {"GO lines separate", QStringLiteral("SELECT 1\r\nGO\r\nSELECT 2\r\n  go  \r\nSELECT 3"),
       {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2"), QStringLiteral("SELECT 3")}},
      {"LF alone ends lines", QStringLiteral("SELECT 1\nGO\nSELECT 2\n"), {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
      {"GO inside a line is text", QStringLiteral("SELECT 'GO'\r\nGOTO x"), {QStringLiteral("SELECT 'GO'\r\nGOTO x")}},
      {"custom delimiter $$",
       QStringLiteral("DELIMITER $$\r\nCREATE PROCEDURE p()\r\nBEGIN\r\n  SELECT 1;\r\nEND $$  \r\nDELIMITER ;\r\nCALL p();"),
       {QStringLiteral("CREATE PROCEDURE p()\r\nBEGIN\r\n  SELECT 1;\r\nEND"), QStringLiteral("CALL p();")}},
      {"lower-case delimiter //", QStringLiteral("delimiter //\r\nSELECT 1; SELECT 2//\r\nSELECT 3 //\r\ndelimiter ;"),
       {QStringLiteral("SELECT 1; SELECT 2"), QStringLiteral("SELECT 3")}},
      {"DELIMITERS is an ordinary line", QStringLiteral("DELIMITERS x\r\nSELECT 1"), {QStringLiteral("DELIMITERS x\r\nSELECT 1")}},
      {"delimiter with a tab", QStringLiteral("DELIMITER\t##\r\nSELECT 1##"), {QStringLiteral("SELECT 1")}},
      {"bare DELIMITER resets to ;", QStringLiteral("DELIMITER $$\r\nSELECT 1$$\r\nDELIMITER\r\nSELECT 2;\r\nSELECT 3;"),
       {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2;\r\nSELECT 3;")}},
      {"DELIMITER line ends the pending batch", QStringLiteral("SELECT 1;\r\nDELIMITER $$\r\nSELECT 2$$"),
       {QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2")}},
      {"blank script", QStringLiteral("\r\n   \r\n\t\r\n"), {}},
      {"empty script", QString(), {}},
      {"only GO lines", QStringLiteral("GO\r\nGO\r\n"), {}},
      {"lines stay untrimmed", QStringLiteral("  SELECT 1\r\n    FROM t  "), {QStringLiteral("  SELECT 1\r\n    FROM t  ")}},
      {"delimiter in mid line does not split", QStringLiteral("DELIMITER $$\r\nSELECT '$$' AS a\r\nFROM t$$"),
       {QStringLiteral("SELECT '$$' AS a\r\nFROM t")}},
      {"GO with a comment after it", QStringLiteral("SELECT 1\r\ngo -- x\r\nSELECT 2\r\nGO--done"),
       {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
      {"trailing GO runs the last batch once", QStringLiteral("SELECT 1\nGO\n"), {QStringLiteral("SELECT 1")}},
      {"text after last custom delimiter is a batch too", QStringLiteral("DELIMITER $$\r\nSELECT 1$$\r\nSELECT 2"),
       {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
  };
  // EXPECT rather than ASSERT, so one wrong case does not hide the rest; the streamed name tells
  // which row failed.
  for (const SplitCase& c : cases) EXPECT_EQ(SplitSqlScript(c.script), c.batches) << c.name;
}

// The expected batches keep CRLF in the first batch and LF inside the procedure, and a lone CR
// still ends the last line, so bytes are split without converting line breaks or decoding text.
TEST(SqlScriptTest, ByteBatchesKeepTheFilesBytesAndLineBreaks) {
  const QByteArray script = QByteArrayLiteral(
      "INSERT INTO t VALUES ('\xFF\x00\xFE');\r\nSELECT 1;\n"
      "GO\n"
      "DELIMITER $$\n"
      "CREATE PROCEDURE p()\nBEGIN\n  SELECT 'caf\xC3\xA9';\nEND $$  \r\n"
      "delimiter ;\r\n"
      "SELECT 'x\xE9'\r");
  // The first batch holds an embedded NUL, so it needs QByteArrayLiteral; QByteArray(const char*)
  // would stop at that NUL.
  EXPECT_EQ(SplitSqlScriptBytes(script),
            (QList<QByteArray>{QByteArrayLiteral("INSERT INTO t VALUES ('\xFF\x00\xFE');\r\nSELECT 1;"),
                               QByteArray("CREATE PROCEDURE p()\nBEGIN\n  SELECT 'caf\xC3\xA9';\nEND"),
                               QByteArray("SELECT 'x\xE9'")}));
}

// Both expected batches end in the whole two-byte sequence, so the trim before "//" must not drop
// any byte of it.
TEST(SqlScriptTest, ByteBatchesNeverTrimPartsOfUtf8Characters) {
  // "\xC3\xA0" is a UTF-8 character whose last byte reads as a no-break space in Latin-1.
  EXPECT_EQ(SplitSqlScriptBytes("DELIMITER //\nSELECT 1 AS \xC3\xA0//\nSELECT '\xC3\xA0' //  \n"),
            (QList<QByteArray>{QByteArray("SELECT 1 AS \xC3\xA0"), QByteArray("SELECT '\xC3\xA0'")}));
}

TEST(SqlScriptTest, ByteBatchesSplitLikeTextBatches) {
  // The script mixes an indented lower-case go, a delimiter never reset, blank lines and a
  // non-ASCII character, all of which both splitters must treat alike.
  const QString script = QStringLiteral("SELECT 1\r\n  go  \r\nDELIMITER $$\r\nSELECT '\u20ac'$$\r\n\r\nGO\r\nSELECT 3\r\n\r\n");
  QStringList fromBytes;
  for (const QByteArray& batch : SplitSqlScriptBytes(script.toUtf8())) fromBytes << QString::fromUtf8(batch);
  EXPECT_EQ(fromBytes, SplitSqlScript(script));
  // Pins the count at three, so both splitters returning the same wrong list would still fail.
  EXPECT_EQ(fromBytes.size(), 3);
}

TEST(SqlScriptTest, LinesAcceptEveryLineBreak) {
  // CRLF, LF and a lone CR each end a line.
  EXPECT_EQ(SqlScriptLines(QStringLiteral("a\r\nb\nc\rd")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
  // A final line break adds no empty line, but an empty line before it is kept: "a\r\n\r\n" gives
  // "a" and one empty string.
  EXPECT_EQ(SqlScriptLines(QStringLiteral("a\r\n\r\n")), (QStringList{QStringLiteral("a"), QString()}));
}
} // namespace

namespace {
struct GoLineCase {
  const char* name;
  QString line;
  bool go;
};

// A line is GO only when, cut at its first "--" and trimmed, it equals GO in any case; a trailing
// word, a semicolon or a line that is only a comment does not qualify.
TEST(SqlScriptTest, GoLineIsTheLineCutBeforeItsCommentAndTrimmed) {
  const QList<GoLineCase> cases = {
      {"bare", QStringLiteral("GO"), true},
      {"lower case with blanks", QStringLiteral("  go\t"), true},
      {"comment after it", QStringLiteral("go -- x"), true},
      {"comment without blank", QStringLiteral("GO--done"), true},
      {"only a comment", QStringLiteral("-- GO"), false},
      {"GO inside a word", QStringLiteral("GOTO"), false},
      {"GO with a statement", QStringLiteral("GO SELECT 1"), false},
      {"GO and a semicolon", QStringLiteral("GO;"), false},
      {"blank", QStringLiteral("   "), false},
  };
  for (const GoLineCase& c : cases) EXPECT_EQ(IsGoLine(c.line), c.go) << c.name;
}
} // namespace
