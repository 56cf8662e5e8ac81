// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TScriptFiles.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test writes its scripts and its SQLite file into one temporary directory, which is removed
// with the fixture.
class TScriptFilesTest : public TLiveCatalogTest {
protected:
  // Writes `text` as the file's bytes and returns the full path. The `QFile` closes when it leaves
  // scope, before the dialog reads the file; a failed open is reported but does not stop the test.
  QString Script(const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  QTemporaryDir dir;
};

// Trace: first.sql runs both batches split by "GO" (1, 2). second.sql runs 3, then its second
// batch fails on the missing table, so 5 is skipped. third.sql never runs, so only 1|2|3 are
// stored. The message counts the one file left, the log names only the files that started, and the
// dialog still ends Accepted.
TEST_F(TScriptFilesTest, AFailingFileStopsTheRunAndTheFilesAfterItStayUnrun) {
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER)"));
  const QStringList files{Script(QStringLiteral("first.sql"), "INSERT INTO t VALUES (1)\nGO\nINSERT INTO t VALUES (2)"),
                          Script(QStringLiteral("second.sql"), "INSERT INTO t VALUES (3)\nGO\nINSERT INTO missing VALUES (4)\n"
                                                               "GO\nINSERT INTO t VALUES (5)"),
                          Script(QStringLiteral("third.sql"), "INSERT INTO t VALUES (6)")};
  TScriptFiles dialog(*db, files);
  dialog.ExecuteAll();
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("The script file %1 failed - see the log. The 1 script files after it "
                                                 "were not run.")
                                      .arg(files[1]));
  // The second file stopped at its failing batch; the third never ran.
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT id FROM t ORDER BY id")), QStringLiteral("1|2|3"));
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(QStringLiteral("no such table: missing"))) << log.toStdString();
  EXPECT_TRUE(log.contains(files[1])) << log.toStdString();
  EXPECT_FALSE(log.contains(files[2])) << log.toStdString();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A lowercase "go" with a trailing comment still ends a batch. In the log each file's path comes
// before that file's statements, and a.sql's statements come before b.sql's path. Ordering by
// rowid checks the insert order.
TEST_F(TScriptFilesTest, FilesRunInListOrderEachAfterItsBanner) {
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER)"));
  const QStringList files{Script(QStringLiteral("a.sql"), "INSERT INTO t VALUES (1)\ngo -- done\n"),
                          Script(QStringLiteral("b.sql"), "INSERT INTO t VALUES (2)")};
  TScriptFiles dialog(*db, files);
  dialog.ExecuteAll();
  EXPECT_TRUE(boxes->shown.isEmpty());
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT id FROM t ORDER BY rowid")), QStringLiteral("1|2"));
  const QString log = ActivityLogText();
  const qsizetype first = log.indexOf(files[0]);
  const qsizetype second = log.indexOf(files[1]);
  ASSERT_GE(first, 0) << log.toStdString();
  EXPECT_LT(first, log.indexOf(QStringLiteral("VALUES (1)")));
  EXPECT_LT(log.indexOf(QStringLiteral("VALUES (1)")), second);
  EXPECT_LT(second, log.indexOf(QStringLiteral("VALUES (2)")));
}
} // namespace
