#include "ui/main/TScriptFiles.h"

#include "catalog/CatalogTestSupport.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class TScriptFilesTest : public TLiveCatalogTest {
protected:
  QString Script(const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  QTemporaryDir dir;
};

TEST_F(TScriptFilesTest, FailingFilesAreLoggedAndCountedInOneBoxWhileTheOthersRun) {
  auto db = SqliteRecord(dir.filePath(QStringLiteral("data.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE t (id INTEGER)"));
  const QStringList files{Script(QStringLiteral("bad1.sql"), "INSERT INTO missing VALUES (1)"),
                          Script(QStringLiteral("good.sql"), "INSERT INTO t VALUES (7)"),
                          Script(QStringLiteral("bad2.sql"), "SELEC nonsense")};
  TScriptFiles dialog(*db, files);
  dialog.ExecuteAll();
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("2 of 3 script files failed - see the log."));
  EXPECT_EQ(FirstColumn(*db, QStringLiteral("SELECT id FROM t")), QStringLiteral("7"));
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(QStringLiteral("no such table: missing"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("/* ERROR:"))) << log.toStdString();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
} // namespace
