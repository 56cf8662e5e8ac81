// SPDX-License-Identifier: GPL-3.0-or-later
// Editor text (CR LF in memory) reaches MariaDB and SQLite with LF between lines: stored
// trigger and view texts hold no CR. The activity log still shows the text as written.
#include "foundation/sql/ServerLineBreaks.h"

#include "SqlTestSupport.h"

namespace {
TEST(ServerLineBreaksTest, CrLfBecomesLfExceptOnMsSql) {
  // The lone CR inside 'x\ry' and the bare LF at the end survive. Only CR LF pairs become LF, and
  // the blank line in the middle becomes "\n\n".
  const QString text = QStringLiteral("SELECT 1\r\nFROM t\r\n\r\nWHERE a = 'x\ry'\n");
  const QString lf = QStringLiteral("SELECT 1\nFROM t\n\nWHERE a = 'x\ry'\n");
  EXPECT_EQ(ServerLineBreaks(text, TEngine::MySql), lf);
  EXPECT_EQ(ServerLineBreaks(text, TEngine::Sqlite), lf);
  EXPECT_EQ(ServerLineBreaks(text, TEngine::Firebird), lf);
  // The MS SQL text is returned unchanged, CR LF included.
  EXPECT_EQ(ServerLineBreaks(text, TEngine::MsSql), text);
}

// The guard rewrites the text in place when constructed and puts the original back in its
// destructor. The destructor also runs during stack unwinding, which the throw below exercises.
TEST(ServerLineBreaksTest, TheGuardRestoresTheTextAtTheEndOfItsScope) {
  QString text = QStringLiteral("a\r\nb");
  try {
    const TServerLineBreaks sent(text, TEngine::Sqlite);
    EXPECT_EQ(text, QStringLiteral("a\nb"));
    throw ESqlError(QStringLiteral("failed"));
  } catch (const ESqlError&) {
    EXPECT_EQ(text, QStringLiteral("a\r\nb"));
  }
}

TEST_F(TSqliteTest, EditorTextIsStoredWithLfLineBreaks) {
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT);\r\nCREATE VIEW v AS\r\nSELECT a\r\nFROM t;\r\n"
                                 "CREATE TRIGGER tr AFTER INSERT ON t\r\nBEGIN\r\n  DELETE FROM t WHERE a < 0;\r\nEND;"));
  // Here the call is expected to return false, while the MariaDB script, which ends in a CALL
  // whose procedure runs a SELECT, is expected to return true.
  EXPECT_FALSE(runner_.OpenOrExecuteRows());
  // SQLite keeps the view text without its closing semicolon, and with LF line breaks.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'v'")),
            QStringLiteral("CREATE VIEW v AS\nSELECT a\nFROM t"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'tr'")),
            QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t\nBEGIN\n  DELETE FROM t WHERE a < 0;\nEND"));
  // The log keeps each CR and replaces the LF after it with a blank, so a multi-line script stays
  // on one log line.
  EXPECT_TRUE(LogLines().constFirst().startsWith(QStringLiteral("CREATE TABLE t (a INT);\r CREATE VIEW v AS\r ")));
  // After execution the runner's own text still has CR LF, so the conversion is undone once the
  // statements have run.
  EXPECT_TRUE(runner_.Text().contains(QStringLiteral("\r\n")));
}

TEST_F(TMariaDbTest, EditorTextIsStoredWithLfLineBreaks) {
  KESTREL_CONNECT_MARIADB();
  // The DELIMITER lines switch the statement terminator to $$ and back, so the trigger body with
  // its inner semicolons is one statement. The line break inside CONCAT lies between its
  // arguments, outside any literal.
  runner_.SetText(QStringLiteral("CREATE TABLE t (a INT);\r\nCREATE TABLE log (m TEXT);\r\nDELIMITER $$\r\n"
                                 "CREATE TRIGGER tr AFTER INSERT ON t\r\nFOR EACH ROW\r\nBEGIN\r\n"
                                 "  INSERT INTO log VALUES (CONCAT('one',\r\n    'two'));\r\nEND $$\r\nDELIMITER ;\r\n"
                                 "CREATE PROCEDURE p()\r\nSELECT a\r\nFROM t;\r\nCALL p();"));
  EXPECT_TRUE(runner_.OpenOrExecuteRows());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()")),
            QStringLiteral("BEGIN\n  INSERT INTO log VALUES (CONCAT('one',\n    'two'));\nEND"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()")),
            QStringLiteral("SELECT a\nFROM t"));
  // The first log line ends before the DELIMITER line and holds only the two statements in front
  // of it, joined by CR and a blank.
  EXPECT_EQ(LogLines().constFirst(), QStringLiteral("CREATE TABLE t (a INT);\r CREATE TABLE log (m TEXT);"));
}
} // namespace
