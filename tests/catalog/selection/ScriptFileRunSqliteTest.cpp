// SPDX-License-Identifier: GPL-3.0-or-later
// Script files on SQLite keep their bytes: text that is not UTF-8 reaches the table as it
// is, and the stored CREATE texts keep the file's own line breaks, as when the same bytes
// are given to SQLite directly.
#include "catalog/TDb.h"
#include "catalog/selection/ScriptFileRun.h"

#include "catalog/DbTestRecords.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TDbConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// Reads a query's rows through SQLite itself, every cell's bytes as they are stored.
QList<QByteArray> RawRows(const QString& file, const char* query) {
  // Checks that SQLite script files pass through the program byte for byte, and that reading a
  // script reports text that is not UTF-8. RawRows opens a database file read-only with the
  // sqlite3 C API and joins each row's cells with '|' as raw bytes. The first test runs one script
  // through ExecuteFile into one file and through sqlite3_exec into another. It then compares
  // their sqlite_master rows and the stored body. The second test calls ReadScriptFile directly
  // and checks the activity log.
  QList<QByteArray> rows;
  sqlite3* db = nullptr;
  // sqlite3_open_v2 can return a handle even when it fails, so the handle is closed before
  // returning.
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file.toStdString();
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // st stays null when prepare fails, and then no rows are read.
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    QByteArray row;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      if (c > 0) row += '|';
      // Cells are read as blobs, so text is taken as stored with no conversion; a NULL cell adds
      // nothing.
      row += QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    }
    rows << row;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

class ScriptFileRunSqliteTest : public TLiveConnectionTest {
protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(ScriptFileRunSqliteTest, BytesAndLineBreaksReachTheDatabaseAsInTheFile) {
  // The INSERT puts a lone \xE9 and \xFF\xFE, which are not valid UTF-8, beside a valid two-byte
  // sequence. The trigger body holds a lone \xA0, so stored CREATE texts must keep invalid bytes
  // too.
  const QByteArray script =
      "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);\n"
      "INSERT INTO notes VALUES (1, 'caf\xE9 \xFF\xFE \xC3\xA9t\xC3\xA9 end');\n"
      "CREATE VIEW long_notes AS\n"
      "SELECT id,\n"
      "       body\n"
      "FROM notes\n"
      "WHERE length(body) > 3;\n"
      "CREATE TRIGGER notes_stamp AFTER INSERT ON notes\n"
      "BEGIN\n"
      "  UPDATE notes SET body = body || '\xA0!'\n"
      "  WHERE id = NEW.id + 1000;\n"
      "END;\n";
  const QString scriptFile = Path("script.sql");
  QFile f(scriptFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(script);
  f.close();

  const QString viaFile = Path("via-file.db");
  const auto record = SqliteRecord(viaFile);
  ASSERT_TRUE(record->ExecuteFile(scriptFile)) << ActivityLogText().toStdString();
  // Closes the shared connection after the run, before RawRows opens the file on its own.
  dbConnection.Close();

  const QString direct = Path("direct.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(direct.toUtf8().constData(), &db), SQLITE_OK);
  // sqlite3_exec runs every statement of the script in one call, the reference for what SQLite
  // itself stores from these bytes.
  EXPECT_EQ(sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);

  const char* master = "SELECT name, sql FROM sqlite_master ORDER BY name";
  const QList<QByteArray> stored = RawRows(viaFile, master);
  // sqlite_master keeps each CREATE text as given, so equal rows mean the runner changed no byte
  // and no line break.
  EXPECT_EQ(stored, RawRows(direct, master));
  EXPECT_TRUE(stored.contains(QByteArray("long_notes|CREATE VIEW long_notes AS\nSELECT id,\n       body\nFROM notes\n"
                                         "WHERE length(body) > 3")));
  EXPECT_TRUE(stored.contains(QByteArray("notes_stamp|CREATE TRIGGER notes_stamp AFTER INSERT ON notes\nBEGIN\n"
                                         "  UPDATE notes SET body = body || '\xA0!'\n  WHERE id = NEW.id + 1000;\nEND")));
  EXPECT_EQ(RawRows(viaFile, "SELECT body FROM notes"),
            QList<QByteArray>{QByteArray("caf\xE9 \xFF\xFE \xC3\xA9t\xC3\xA9 end")});
}

TEST_F(ScriptFileRunSqliteTest, OpeningAFileThatIsNotUtf8SaysSo) {
  const QString file = Path("latin1.sql");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A UTF-8 byte order mark followed by a lone \xE9. The mark is dropped and the bad byte becomes
  // U+FFFD, the read still succeeds, and the log names the problem.
  f.write("\xEF\xBB\xBFSELECT 'caf\xE9';\n");
  f.close();
  QString text;
  ASSERT_TRUE(ReadScriptFile(file, text));
  EXPECT_EQ(text, QStringLiteral("SELECT 'caf\uFFFD';\n"));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("is not UTF-8 text"))) << ActivityLogText().toStdString();

  // The log is cleared so the last check sees only what the second read logs.
  Log().Reset();
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("SELECT 'caf\xC3\xA9';\n");
  f.close();
  ASSERT_TRUE(ReadScriptFile(file, text));
  EXPECT_EQ(text, QStringLiteral("SELECT 'caf\u00e9';\n"));
  EXPECT_FALSE(ActivityLogText().contains(QStringLiteral("UTF-8")));
}
} // namespace
