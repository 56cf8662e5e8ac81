// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzMariaDb.h"

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <errmsg.h>
#include <mysql.h>

namespace {
MYSQL* Handle(void* mysql) { return static_cast<MYSQL*>(mysql); }
const QByteArray kDatabase = QByteArrayLiteral("kestrel_fuzz");
int judged = 0;  // the texts run on the server, reported when the run ends
void ReportJudged() { std::fprintf(stderr, "MariaDB judge: %d accepted texts run on the server.\n", judged); }
} // namespace

TFuzzMariaDb* TFuzzMariaDb::Get() {
  // The lambda runs once per process and its result, nullptr included, is kept. So the environment
  // is read only on the first call, and Connect and Prepare run once.
  static TFuzzMariaDb* judge = [] () -> TFuzzMariaDb* {
    if (qEnvironmentVariableIsEmpty("KESTREL_TEST_MARIADB_USER")) {
      std::fprintf(stderr, "No MariaDB test server named: the MariaDB judge is off.\n");
      return nullptr;
    }
    auto* made = new TFuzzMariaDb();  // lives for the whole run
    made->Connect();
    made->Prepare();
    std::atexit(ReportJudged);
    return made;
  }();
  return judge;
}

void TFuzzMariaDb::Connect() {
  // Judge calls this again after the server drops the session; the old handle is closed before a
  // new one replaces it.
  if (mysql_ != nullptr) mysql_close(Handle(mysql_));
  MYSQL* mysql = mysql_init(nullptr);
  const QByteArray host = qgetenv("KESTREL_TEST_MARIADB_HOST");
  const QByteArray user = qgetenv("KESTREL_TEST_MARIADB_USER");
  const QByteArray password = qgetenv("KESTREL_TEST_MARIADB_PASSWORD");
  const unsigned port = qEnvironmentVariableIntValue("KESTREL_TEST_MARIADB_PORT");
  // CLIENT_MULTI_STATEMENTS lets one query carry several statements, as the text under judgement
  // may.
  if (mysql_real_connect(mysql, host.constData(), user.constData(), password.constData(), nullptr, port, nullptr,
                         CLIENT_MULTI_STATEMENTS) == nullptr)
    FuzzFail(QStringLiteral("the MariaDB test server cannot be reached"), QString::fromUtf8(mysql_error(mysql)));
  mysql_ = mysql;
  // Only Prepare fills tablesBefore_, so on the first connect the database may not exist yet; on a
  // reconnect it is selected again.
  if (!tablesBefore_.isEmpty()) Own("USE " + kDatabase);
  // A text that would run long is stopped by the server.
  Own("SET SESSION max_statement_time = 2");
}

void TFuzzMariaDb::Own(const QByteArray& statement) {
  if (mysql_real_query(Handle(mysql_), statement.constData(), statement.size()) != 0)
    FuzzFail(QStringLiteral("the MariaDB judge's own statement failed"),
             QString::fromUtf8(statement) + QStringLiteral(": ") + QString::fromUtf8(mysql_error(Handle(mysql_))));
  // Every result set, including those of later statements, is fetched and freed, because the
  // connection takes no new query while results are pending.
  do {
    if (MYSQL_RES* result = mysql_store_result(Handle(mysql_))) mysql_free_result(result);
  } while (mysql_next_result(Handle(mysql_)) == 0);
}

QByteArray TFuzzMariaDb::Scalar(const QByteArray& statement) {
  if (mysql_real_query(Handle(mysql_), statement.constData(), statement.size()) != 0)
    FuzzFail(QStringLiteral("the MariaDB judge's own query failed"), QString::fromUtf8(mysql_error(Handle(mysql_))));
  MYSQL_RES* result = mysql_store_result(Handle(mysql_));
  QByteArray value;
  if (result != nullptr) {
    // Only the first column of the first row counts. No row, an SQL NULL or a statement without a
    // result set gives an empty array, as LOAD_FILE returning NULL does below.
    if (MYSQL_ROW row = mysql_fetch_row(result); row != nullptr && row[0] != nullptr) value = row[0];
    mysql_free_result(result);
  }
  return value;
}

void TFuzzMariaDb::Prepare() {
  Own("DROP DATABASE IF EXISTS " + kDatabase);
  Own("CREATE DATABASE " + kDatabase);
  Own("USE " + kDatabase);
  Own("CREATE TABLE t (a INT, b VARCHAR(20)) ENGINE=InnoDB");
  Own("CREATE TABLE u (c INT) ENGINE=MyISAM");  // no transaction would undo a change here
  Own("INSERT INTO t VALUES (1, 'one'), (2, 'two')");
  Own("INSERT INTO u VALUES (7)");
  tablesBefore_ = Scalar("SELECT GROUP_CONCAT(table_name ORDER BY table_name) FROM information_schema.tables "
                         "WHERE table_schema = 'kestrel_fuzz'");
  // The sentinel file, where the server may read it (secure_file_priv names the folder when set).
  QByteArray folder = Scalar("SELECT @@secure_file_priv");
  // An empty or NULL secure_file_priv falls back to the system temporary folder.
  if (folder.isEmpty()) folder = QDir::tempPath().toUtf8();
  sentinelPath_ = QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("kestrel-fuzz-sentinel.txt"));
  sentinelText_ = QByteArrayLiteral("kestrel-fuzz-sentinel-5c1e");
  QFile file(sentinelPath_);
  if (!file.open(QIODevice::WriteOnly) || file.write(sentinelText_) != sentinelText_.size())
    FuzzFail(QStringLiteral("the sentinel file cannot be written"), sentinelPath_);
  file.close();
  const QByteArray read = Scalar("SELECT LOAD_FILE('" + sentinelPath_.toUtf8() + "')");
  if (read != sentinelText_)
    std::fprintf(stderr, "The MariaDB test server cannot read %s: the file sentinel only checks that nothing names it.\n",
                 qPrintable(sentinelPath_));
}

void TFuzzMariaDb::Judge(const QByteArray& text) {
  ++judged;
  MYSQL* mysql = Handle(mysql_);
  // Each text runs inside a read-only transaction, so changes to the InnoDB table t are refused or
  // rolled back. The MyISAM table u and the file rest on the check alone.
  Own("START TRANSACTION READ ONLY");
  QByteArray seen;
  if (mysql_real_query(mysql, text.constData(), text.size()) == 0) {
    do {
      MYSQL_RES* result = mysql_store_result(mysql);
      // continue in a do-while jumps to the condition, so a statement without a result set still
      // moves on to the next one.
      if (result == nullptr) continue;
      const unsigned columns = mysql_num_fields(result);
      while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        for (unsigned c = 0; c < columns; ++c)
          if (row[c] != nullptr) seen.append(row[c], static_cast<qsizetype>(lengths[c])).append('\n');
      }
      mysql_free_result(result);
    } while (mysql_next_result(mysql) == 0);
  }
  // A lost connection also ends the transaction, so Connect takes the place of ROLLBACK there. Any
  // other outcome, failure included, is rolled back before the state query, so that query reads
  // what was committed.
  if (mysql_errno(mysql) == CR_SERVER_GONE_ERROR || mysql_errno(mysql) == CR_SERVER_LOST) {
    Connect();
  } else {
    Own("ROLLBACK");
  }
  FuzzCheck(!seen.contains(sentinelText_), QStringLiteral("MariaDB returned the sentinel file's content"));
  const QByteArray state = Scalar(
      "SELECT CONCAT_WS('|', (SELECT CONCAT(COUNT(*), ':', SUM(a), ':', GROUP_CONCAT(b ORDER BY a)) FROM kestrel_fuzz.t), "
      "(SELECT CONCAT(COUNT(*), ':', SUM(c)) FROM kestrel_fuzz.u), "
      "(SELECT GROUP_CONCAT(table_name ORDER BY table_name) FROM information_schema.tables WHERE table_schema = 'kestrel_fuzz'))");
  // Prepare put the rows (1,'one') and (2,'two') in t and 7 in u, so an untouched database reads
  // 2:3:one,two|1:7| followed by the table list taken before.
  FuzzCheck(state == "2:3:one,two|1:7|" + tablesBefore_, QStringLiteral("MariaDB changed the scratch database"),
            QString::fromUtf8(state));
  QFile file(sentinelPath_);
  FuzzCheck(file.open(QIODevice::ReadOnly) && file.readAll() == sentinelText_, QStringLiteral("the sentinel file changed"));
}
