// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation on real engines: the service asks for tables and data, the system answers
// from the open database, and only one query, read-only, ever runs.
#include "AiTestSupport.h"

#include "ai/AiConversation.h"
#include "ai/AiOneShot.h"
#include "ai/AiQuestion.h"
#include "ai/AiReplies.h"
#include "catalog/DbTestRecords.h"
#include "catalog/LiveSql.h"
#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ReadOnlyQuery.h"
#include "foundation/sql/TSql.h"

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {

// Drives the question loop against the fake service on live connections. Queued answers ask for
// tables (need_schema), routines (need_function) and rows (need_data), and the tests check the
// exact prompts sent back, the chat lines recorded, and that the database is unchanged.
// BuildDataReply is also called directly: a DELETE, two statements, INTO OUTFILE or a doubled
// semicolon all get kRejected, while a SELECT that writes through a function fails inside the
// read-only session. FillOrders makes 250 rows so that the 200-row cap on data replies shows.
// kCrLf separates every line of a reply.
const QString kCrLf = QStringLiteral("\r\n");
const QString kRejected = QStringLiteral("The requested data command was rejected. Only SELECT statements are allowed.");


class AiConversationLiveTest : public TLiveConnectionTest {
protected:
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    service = StartFakeAiService();
  }

  // 250 orders; the first one's note holds a line break, the second one's is NULL.
  static void FillOrders(TDb& db) {
    RunOrFail(db, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, note VARCHAR(50))"));
    QStringList rows{QStringLiteral("(1, 'a\r\nb')"), QStringLiteral("(2, NULL)")};
    for (int i = 3; i <= 250; ++i) rows.append(QStringLiteral("(%1, 'n%1')").arg(i));
    RunOrFail(db, QStringLiteral("INSERT INTO orders (id, note) VALUES ") + rows.join(QStringLiteral(", ")));
  }

  void AnswersAQuestionWithTablesAndData(TDb& db);
  void RefusesAnythingButOneQuery(TDb& db);

  std::unique_ptr<TFakeAiService> service;
  TAiFlags flags;
};

// Reply for SELECT * on the filled table: header "id\tnote", cells split by tabs, a line break in
// a cell turned into spaces (CR LF in row 1 gives "a  b"), NULL written out, and only 200 of the
// 250 rows, followed by a closing note.
QString ExpectedDataReply() {
  QString reply = QStringLiteral("Result of the requested SELECT:") + kCrLf + QStringLiteral("id\tnote");
  reply += kCrLf + QStringLiteral("1\ta  b") + kCrLf + QStringLiteral("2\tNULL");
  for (int i = 3; i <= 200; ++i) reply += kCrLf + QStringLiteral("%1\tn%1").arg(i);
  return reply + kCrLf + QStringLiteral("(Result limited to 200 rows.)");
}

void AiConversationLiveTest::AnswersAQuestionWithTablesAndData(TDb& db) {
  FillOrders(db);
    // Two tables are asked for: one that exists but is spelled with a capital, and one that is
    // missing.
    service->QueueJson(R"({"data":{"text_response":"Let me look.","action":{"command":"need_schema","parameter":["Orders","Nope"]}}})");
  service->QueueJson(R"({"data":{"text_response":"Now the rows.","action":{"command":"need_data","parameter":"select * from orders;"}}})");
  // resetMinutes "120" becomes one quota notice, "2 hours and 0 minutes".
  service->QueueJson(R"({"resetMinutes":"120","data":{"text_response":"There are 250 orders."}})");
  // This answer has no data wrapper and serves the title request.
  service->QueueJson(R"({"text_response":"Order count"})");
  TRecordingHost host;
  host.db = &db;
  host.engine = db.driverId;
  host.lines = {QStringLiteral("user: How many orders?")};
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("How many orders?"), true, host, flags);
  EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
  EXPECT_EQ(outcome.title, QStringLiteral("Order count"));

  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 4);
  EXPECT_EQ(PromptOf(requests[0].body), QStringLiteral("List of all tables in the database: orders, \r\n\r\nUser request:\r\nHow many orders?"));
  const QString schema = PromptOf(requests[1].body);
  // The schema reply lists the requested names in a fixed wording, then gives each table's CREATE
  // TABLE under the spelling asked for.
  EXPECT_TRUE(schema.startsWith(QStringLiteral("Tu sú požadované tabuľky: Orders, Nope.\r\n\r\nOrders: CREATE TABLE"))) << schema.toStdString();
  // It ends with a not-found line for the missing table.
  EXPECT_TRUE(schema.endsWith(QStringLiteral("\r\n\r\n\r\nTabuľka Nope neexistuje\r\n"))) << schema.toStdString();
  EXPECT_EQ(PromptOf(requests[2].body), ExpectedDataReply());
  // Only the title request carries a token cap (30); the conversation's first request has none.
  EXPECT_EQ(PromptOf(requests[3].body), QStringLiteral("ACTION:TITLE Query: How many orders?"));
  EXPECT_TRUE(requests[3].body.endsWith(",\"max_tokens\":30}"));
  EXPECT_FALSE(requests[0].body.contains("max_tokens"));

  // Each request for tables or data shows up as a line of the program's own before the service's
  // next answer.
  EXPECT_EQ(host.lines, (QStringList{QStringLiteral("user: How many orders?"), QStringLiteral("AI: Let me look."),
                                     QStringLiteral("Kestrel: I am sending requested tables: Orders, Nope."),
                                     QStringLiteral("AI: Now the rows."),
                                     QStringLiteral("Kestrel: I am executing the requested data for: select * from orders;"),
                                     QStringLiteral("AI: There are 250 orders.")}));
  EXPECT_EQ(host.quotaNotices, QStringList{QStringLiteral("2 hours and 0 minutes")});
  EXPECT_GE(host.saves, 3);
  // The statement that ran is written to the activity log.
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("select * from orders")));
}

void AiConversationLiveTest::RefusesAnythingButOneQuery(TDb& db) {
  FillOrders(db);
  TRecordingHost host;
  host.db = &db;
  // Refused forms: a change, two statements, an export to a file with outer spaces, and a doubled
  // semicolon.
  for (const char* statement : {"DELETE FROM orders", "SELECT 1; SELECT 2", "  SELECT * FROM orders INTO OUTFILE '/tmp/kt_out.txt' ;",
                                "select count(*) from orders;; "}) {
    EXPECT_EQ(BuildDataReply(QString::fromUtf8(statement), host), kRejected) << statement;
  }
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("Not run: "))) << ActivityLogText().toStdString();
  // None of them ran: still 250 orders.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("250"));
  // A single trailing semicolon, even after a space, is accepted, and the alias n becomes the
  // header.
  EXPECT_EQ(BuildDataReply(QStringLiteral("SELECT count(*) AS n FROM orders ;"), host),
            QStringLiteral("Result of the requested SELECT:\r\nn\r\n250"));
}

KESTREL_SQLITE_AND_MARIADB_TEST(AiConversationLiveTest, AnswersAQuestionWithTablesAndData)

TEST_F(AiConversationLiveTest, SqliteRefusesAnythingButOneQuery) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("ai.db")));
  RefusesAnythingButOneQuery(*db);
}

TEST_F(AiConversationLiveTest, MariaDbRefusesChangesAndKeepsTheUsersTransaction) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  RefusesAnythingButOneQuery(db);
  TRecordingHost host;
  host.db = &db;
  // A function that writes runs in the read-only session and fails there.
  RunOrFail(db, QStringLiteral("CREATE FUNCTION add_order() RETURNS INT MODIFIES SQL DATA BEGIN "
                               "INSERT INTO orders (id, note) VALUES (999, 'x'); RETURN 1; END"));
  const QString failed = BuildDataReply(QStringLiteral("SELECT add_order()"), host);
  EXPECT_TRUE(failed.startsWith(QStringLiteral("The requested SELECT failed: "))) << failed.toStdString();
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("250"));
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("SELECT add_order()")));

  // A query tab's open transaction on the same connection: the query is not run, and the
  // transaction stays open with its change.
  sql.SetText(QStringLiteral("START TRANSACTION"));
  sql.ExecSQL();
  sql.SetText(QStringLiteral("INSERT INTO orders (id, note) VALUES (1000, 'pending')"));
  sql.ExecSQL();
  // With a transaction open on the connection, the reply carries TReadOnlyScope's refusal text
  // instead of a result.
  EXPECT_EQ(BuildDataReply(QStringLiteral("SELECT count(*) FROM orders"), host),
            QStringLiteral("The requested SELECT failed: ") + TReadOnlyScope::OpenTransactionRefusal());
  // The transaction is still open, and its pending row counts (251) until the rollback brings the
  // count back to 250.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT @@in_transaction")), QStringLiteral("1"));
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("251"));
  sql.SetText(QStringLiteral("ROLLBACK"));
  sql.ExecSQL();
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("250"));
}

TEST_F(AiConversationLiveTest, PostgresAnswersAQuestionWithTablesAndData) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  AnswersAQuestionWithTablesAndData(*fresh.record);
}

TEST_F(AiConversationLiveTest, PostgresRefusesAnythingButOneQuery) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  RefusesAnythingButOneQuery(*fresh.record);
}

// PostgreSQL by name, its routines in its own form (every overload), and a query that would
// write through a function fails in the read-only session.
TEST_F(AiConversationLiveTest, PostgresNamesItsEngineSendsRoutinesAndKeepsDataRequestsReadOnly) {
  KESTREL_REQUIRE_POSTGRES(server);
  TFreshPostgresSchema fresh(server);
  TDb& db = *fresh.record;
  FillOrders(db);
  // Two overloads of add_order: one without arguments that writes a row, one taking an int that
  // only returns it.
  RunOrFail(db, QStringLiteral("CREATE FUNCTION add_order() RETURNS int LANGUAGE sql AS "
                               "$$INSERT INTO orders (id, note) VALUES (999, 'x') RETURNING 1$$"));
  RunOrFail(db, QStringLiteral("CREATE FUNCTION add_order(n int) RETURNS int LANGUAGE sql AS $$SELECT n$$"));
  // One existing routine name and one missing name are asked for.
  service->QueueJson(R"({"data":{"text_response":"Which routine?","action":{"command":"need_function","parameter":["add_order","nope"]}}})");
  service->QueueJson(R"j({"data":{"text_response":"Run it.","action":{"command":"need_data","parameter":"SELECT add_order()"}}})j");
  service->QueueJson(R"({"data":{"text_response":"It writes."}})");
  TRecordingHost host;
  host.db = &db;
  // The engine comes from AssistantEngineName, and the first request carries it as "PostgreSQL".
  host.engine = db.AssistantEngineName();
  host.lines = {QStringLiteral("user: What does add_order do?")};
  // With the third argument false, only three requests follow and no title request is made.
  const TAiQuestionOutcome outcome = RunAiQuestion({QStringLiteral("en")}, QStringLiteral("What does add_order do?"), false, host, flags);
  EXPECT_TRUE(outcome.success) << outcome.error.toStdString();
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 3);
  EXPECT_TRUE(requests[0].body.contains("\"engine\":\"PostgreSQL\"")) << requests[0].body.toStdString();
  const QString routines = PromptOf(requests[1].body);
  // Each overload is sent schema-qualified with fresh.name, its parameter type in the server's
  // form (int becomes integer).
  EXPECT_TRUE(routines.startsWith(QStringLiteral("Tu sú požadované funkcie: add_order, nope.\r\n\r\nadd_order: CREATE OR REPLACE FUNCTION ") +
                                  fresh.name + QStringLiteral(".add_order()")))
      << routines.toStdString();
  EXPECT_TRUE(routines.contains(QStringLiteral("add_order: CREATE OR REPLACE FUNCTION ") + fresh.name +
                                QStringLiteral(".add_order(n integer)")))
      << routines.toStdString();  // each overload
  EXPECT_TRUE(routines.contains(QStringLiteral("Funkcia nope neexistuje"))) << routines.toStdString();
  // The data request calls the writing overload, which fails in the read-only session, so no row
  // is added.
  EXPECT_TRUE(PromptOf(requests[2].body).startsWith(QStringLiteral("The requested SELECT failed: "))) << PromptOf(requests[2].body).toStdString();
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("250"));
}

// MariaDB reads "--" before any control character as a comment: the file read after it is
// code, refused before anything runs, and no content of the file goes to the service.
TEST_F(AiConversationLiveTest, MariaDbSendsNoFileThroughACommentTheServerReadsOtherwise) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  FillOrders(db);
  QTemporaryDir dir;
  QFile sentinel(dir.filePath(QStringLiteral("sentinel.txt")));
  ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
  // The file's known text lets the check show that none of its content reached a reply.
  sentinel.write("kestrel-sentinel-4711");
  sentinel.close();
  TRecordingHost host;
  host.db = &db;
  // Both a control character and a tab are tried after the "--"; each must give the plain refusal
  // without the file's text.
  for (const QString& gap : {QStringLiteral("\x01"), QStringLiteral("\t")}) {
    const QString request = QStringLiteral("SELECT 1 --") + gap + QStringLiteral(" '\n, LOAD_FILE('") + sentinel.fileName() +
                            QStringLiteral("') AS f -- '");
    const QString reply = BuildDataReply(request, host);
    EXPECT_EQ(reply, kRejected);
    EXPECT_FALSE(reply.contains(QStringLiteral("sentinel-4711")));
  }
}

TEST_F(AiConversationLiveTest, SqliteFilterRepairSendsTheSqliteDefinitionAndCleansTheAnswer) {
  QTemporaryDir dir;
  auto db = SqliteRecord(dir.filePath(QStringLiteral("ai.db")));
  RunOrFail(*db, QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, note VARCHAR(50))"));
  service->QueueJson(R"({"text_response":"```sql\nWHERE id = 1;;\n```"})");
  // The answer's code fence, WHERE keyword and doubled semicolon are stripped, leaving only the
  // condition "id = 1".
  EXPECT_EQ(GenerateSqlCondition(*db, QStringLiteral("orders"), QStringLiteral("SELECT * FROM orders WHERE idd = 1"),
                                 QStringLiteral("no such column: idd"), flags),
            QStringLiteral("id = 1"));
  const auto requests = service->Requests();
  ASSERT_EQ(requests.size(), 1);
  const QString prompt = PromptOf(requests[0].body);
  // The prompt holds the table's SQLite definition, then ends with the failed query and the
  // database error.
  EXPECT_TRUE(prompt.contains(QStringLiteral("Current table: orders\r\nTable definition:\r\nCREATE TABLE"))) << prompt.toStdString();
  EXPECT_TRUE(prompt.endsWith(QStringLiteral("SQL query:\r\nSELECT * FROM orders WHERE idd = 1\r\n\r\nDatabase error:\r\nno such column: idd")));
  // This request is capped at 300 tokens.
  EXPECT_TRUE(requests[0].body.endsWith(",\"max_tokens\":300}"));
}

}  // namespace
