// SPDX-License-Identifier: GPL-3.0-or-later
// A script file's batches on MariaDB go through the client library as bytes: every result
// of a batch is walked, the last result set is kept, and a failure stops the script with the
// server's message while the connection stays usable.
#include "foundation/sql/MariaDbBatch.h"

#include "SqlTestSupport.h"

namespace {
TEST_F(TMariaDbTest, ScriptBytesKeepTheLastResultSetAndRawBytes) {
  KESTREL_CONNECT_MARIADB();
  MYSQL* handle = nullptr;
  connection_.Run(QString(), [&] { handle = MariaDbHandle(connection_.Database()); });
  EXPECT_NE(handle, nullptr);
  const QByteArray script = QByteArrayLiteral(
      "CREATE TABLE t (id INT, b BLOB);\n"
      "INSERT INTO t VALUES (1, '\xFF\xFE\\0\x80'), (2, 'caf\xC3\xA9');\n"
      "GO\n"
      "SELECT 1 AS first;\n"
      "SELECT id, b FROM t ORDER BY id;\n");
  EXPECT_TRUE(runner_.OpenOrExecuteScriptBytes(script));
  ASSERT_EQ(runner_.RecordCount(), 2);
  EXPECT_EQ(runner_.Fields(0).FieldName(), QStringLiteral("id"));
  EXPECT_EQ(runner_.Result().CellUtf8(0, 1), std::string_view("\xFF\xFE\0\x80", 4));
  EXPECT_TRUE(runner_.Result().IsBlob(0, 1));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT HEX(b) FROM t WHERE id = 2")), QStringLiteral("636166C3A9"));
  EXPECT_EQ(LogLines().size(), 3);  // each batch, and "Executed" after the one without a result set
}

TEST_F(TMariaDbTest, AFailingScriptBatchStopsWithTheServersMessage) {
  KESTREL_CONNECT_MARIADB();
  boxes_->queueAnswer(mrNo);
  const QByteArray script = "CREATE TABLE t (a INT);\nINSERT INTO missing VALUES (1);\nINSERT INTO t VALUES (1);\n"
                            "GO\nINSERT INTO t VALUES (2);\n";
  try {
    runner_.OpenOrExecuteScriptBytes(script);
    ADD_FAILURE() << "no error";
  } catch (const ESqlError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("missing' doesn't exist"))) << e.Message().toStdString();
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
  // The connection is in step: the runner's next statement runs normally.
  runner_.SetText(QStringLiteral("SELECT 5 AS five"));
  runner_.Open();
  EXPECT_EQ(runner_.Fields(0).AsInteger(), 5);
}
} // namespace
