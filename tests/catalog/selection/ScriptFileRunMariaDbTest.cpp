// SPDX-License-Identifier: GPL-3.0-or-later
// Script files on MariaDB keep their bytes: a dump written by mariadb-dump (binary values as
// raw bytes inside literals) restores equal, and routine, trigger and view texts are stored
// with the file's own line breaks, as the mariadb client stores them.
#include "catalog/TDb.h"

#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "foundation/sql/TSql.h"
#include "support/MariaDbClientTools.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs script files through TDb::ExecuteFile on a live MariaDB server and compares the outcome
// with the server's own tools. The first test dumps binary and text values with mariadb-dump. It
// runs the raw dump into a second fresh database and compares checksums and hex values. The second
// test runs one DELIMITER script through ExecuteFile and through the mariadb client into two
// databases. It then compares the stored routine, trigger and view texts. WriteFile and Checksum
// share the fixture's temporary directory and the common sql query object.
class ScriptFileRunMariaDbTest : public TLiveConnectionTest {
protected:
  // Writes the bytes with no text conversion. The QFile is closed by its destructor on return,
  // before the caller runs the file.
  QString WriteFile(const QByteArray& bytes) {
    const QString file = dir_.filePath(QStringLiteral("script.sql"));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return file;
  }

  // The "Checksum" column of CHECKSUM TABLE.
  static QString Checksum(TDb& db, const QString& schema, const QString& table) {
    EXPECT_TRUE(db.dbConnect());
    // Schema and table are quoted apart, so CHECKSUM TABLE can name a table in a database other
    // than the one the record belongs to.
    sql.SetText(QStringLiteral("CHECKSUM TABLE ") + db.fTable(schema) + QLatin1Char('.') + db.fTable(table));
    sql.Open();
    return sql.Fields(1).AsString();
  }

  QTemporaryDir dir_;
};

// All 256 byte values in ascending order, so any byte changed by dump or restore shows in the hex
// comparison.
QByteArray EveryByte() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
  return bytes;
}

QByteArray RandomBytes(int count) {
  // A fixed seed makes the 5000 bytes the same on every run, so a failure repeats.
  QRandomGenerator random(20240611);
  QByteArray bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(random.bounded(256));
  return bytes;
}

TEST_F(ScriptFileRunMariaDbTest, ADumpOfBinaryValuesRestoresEqual) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb source(server);
  TFreshMariaDb target(server);
  TDb& db = *source.record;
  // b and v hold binary data and t text. Rows 1 and 3 swap the ascending and descending byte runs
  // between b and v, and row 2 leaves v and t NULL.
  RunOrFail(db, QStringLiteral("CREATE TABLE blobs (id INT PRIMARY KEY, b LONGBLOB, v VARBINARY(600), t TEXT)"));
  const QByteArray every = EveryByte();
  QByteArray reversed = every;
  std::reverse(reversed.begin(), reversed.end());
  // Bytes go in as hex through UNHEX, so the INSERT itself is plain text. t holds non-ASCII text
  // with a line break, and in row 3 a quote, a backslash and a double quote that the dump has to
  // escape.
  RunOrFail(db, QStringLiteral("INSERT INTO blobs VALUES (1, UNHEX(%1), UNHEX(%2), %3), (2, UNHEX(%4), NULL, NULL), "
                               "(3, UNHEX(%2), UNHEX(%1), %5)")
                    .arg(db.fValue(QString::fromLatin1(every.toHex())), db.fValue(QString::fromLatin1(reversed.toHex())),
                         db.fValue(QStringLiteral("caf\u00e9 \u20ac line\nbreak")),
                         db.fValue(QString::fromLatin1(RandomBytes(5000).toHex())), db.fValue(QStringLiteral("'\\\""))));

  const TToolRun dump = RunMariaDbTool(server, QStringLiteral("mariadb-dump"), {source.name});
  ASSERT_TRUE(dump.ok) << dump.errorText.toStdString();
  // Without hex options the dump holds the values' bytes themselves: not UTF-8 text.
  ASSERT_TRUE(dump.output.contains("\xFF\xFE\xFD")) << "the dump holds no raw bytes";
  // Decoding the dump as UTF-8 and encoding it back changes it. A runner that read the file as
  // text would therefore corrupt the binary values.
  ASSERT_FALSE(QString::fromUtf8(dump.output).toUtf8() == dump.output);

  ASSERT_TRUE(target.record->ExecuteFile(WriteFile(dump.output))) << ActivityLogText().toStdString();

  // The source table's checksum, read over the target connection, is the reference for the
  // restored copy.
  const QString original = Checksum(*target.record, source.name, QStringLiteral("blobs"));
  EXPECT_FALSE(original.isEmpty());
  EXPECT_EQ(Checksum(*target.record, target.name, QStringLiteral("blobs")), original);
  // Row 1's b and row 3's v must both come back as the full ascending run. The expected hex is
  // upper-cased to match HEX().
  EXPECT_EQ(FirstColumn(*target.record, QStringLiteral("SELECT HEX(b) FROM blobs WHERE id = 1")),
            QString::fromLatin1(every.toHex().toUpper()));
  EXPECT_EQ(FirstColumn(*target.record, QStringLiteral("SELECT HEX(v) FROM blobs WHERE id = 3")),
            QString::fromLatin1(every.toHex().toUpper()));
}

TEST_F(ScriptFileRunMariaDbTest, RoutineTriggerAndViewTextsMatchTheMariaDbClient) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb viaFile(server);
  TFreshMariaDb viaClient(server);
  // Bodies span several lines with a comment and inner indentation, and DELIMITER switches to $$
  // and back. Statements must therefore be split where the client splits them, with each body kept
  // whole.
  const QByteArray script =
      "CREATE TABLE items (id INT PRIMARY KEY, qty INT, note VARCHAR(40));\n"
      "CREATE TABLE audit (id INT, msg VARCHAR(80));\n"
      "DELIMITER $$\n"
      "CREATE PROCEDURE restock(IN amount INT)\n"
      "BEGIN\n"
      "  -- every item gets more\n"
      "  UPDATE items\n"
      "     SET qty = qty + amount;\n"
      "END $$\n"
      "CREATE TRIGGER items_audit AFTER UPDATE ON items\n"
      "FOR EACH ROW\n"
      "BEGIN\n"
      "  INSERT INTO audit VALUES (NEW.id,\n"
      "    CONCAT('qty ', NEW.qty));\n"
      "END $$\n"
      "CREATE FUNCTION twice(x INT) RETURNS INT DETERMINISTIC\n"
      "BEGIN\n"
      "  RETURN x * 2;\n"
      "END $$\n"
      "DELIMITER ;\n"
      "CREATE VIEW big_items AS\n"
      "SELECT id,\n"
      "       qty\n"
      "FROM items\n"
      "WHERE qty > 10;\n";
  ASSERT_TRUE(viaFile.record->ExecuteFile(WriteFile(script))) << ActivityLogText().toStdString();
  // The same bytes are run by the mariadb client into the second database, the reference for what
  // the server stores.
  const TToolRun client = RunMariaDbTool(server, QStringLiteral("mariadb"), {QStringLiteral("--comments"), viaClient.name}, script);
  ASSERT_TRUE(client.ok) << client.errorText.toStdString();  // --comments: the client keeps them, as the program does

  TDb& db = *viaFile.record;
  // One text each for routines, triggers and views. The stored view text names its own schema, so
  // that name becomes S before the two databases are compared.
  const auto texts = [&db](const QString& schema) {
    const QString s = db.fValue(schema);
    return QStringList{
        FirstColumn(db, QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                                       "WHERE ROUTINE_SCHEMA = %1 ORDER BY ROUTINE_NAME").arg(s)),
        FirstColumn(db, QStringLiteral("SELECT ACTION_STATEMENT FROM information_schema.TRIGGERS "
                                       "WHERE TRIGGER_SCHEMA = %1 ORDER BY TRIGGER_NAME").arg(s)),
        FirstColumn(db, QStringLiteral("SELECT VIEW_DEFINITION FROM information_schema.VIEWS "
                                       "WHERE TABLE_SCHEMA = %1 ORDER BY TABLE_NAME").arg(s)).replace(schema, QStringLiteral("S"))};
  };
  const QStringList fromFile = texts(viaFile.name);
  const QStringList fromClient = texts(viaClient.name);
  EXPECT_EQ(fromFile, fromClient);
  EXPECT_TRUE(fromFile.join(QString()).contains(QStringLiteral("BEGIN\n  -- every item gets more\n  UPDATE items\n")))
      << fromFile.join(QLatin1Char('\n')).toStdString();
  // Line breaks stay the file's own \n; no carriage returns are added.
  EXPECT_FALSE(fromFile.join(QString()).contains(QLatin1Char('\r')));
  EXPECT_TRUE(fromFile.at(1).contains(QStringLiteral("NEW.id,\n    CONCAT('qty ', NEW.qty));\nEND")));
}
} // namespace
