// SPDX-License-Identifier: GPL-3.0-or-later
// Routine lists, parameters and runnable calls as exact text, through the recording runner.
#include "CatalogTestSupport.h"
#include "DbTestRecords.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"

namespace {
// Column names of the parameter rows that the tests queue for the parameter statement: the name,
// the mode (IN, OUT, INOUT or null) and the type text.
const QStringList kParamColumns{"name", "mode", "type"};

// Tests on the MS SQL record. Add puts a routine straight into db.functions, so a parameter test
// needs no list statement before it.
class MsSqlRoutinesTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
  }
  // Add creates the list if there is none and appends a routine that has only a type and a name.
  // The routine is held by a unique_ptr, so the reference returned stays valid when later Adds
  // grow the list.
  TFunction& Add(const char* type, const char* name) {
    if (!db.functions) db.functions = std::make_unique<TFunctionList>();
    db.functions->push_back(
        std::make_unique<TFunction>(QString::fromUtf8(type), QString(), QString(), QString(), QString::fromUtf8(name)));
    return *db.functions->back();
  }
};

// This fixture inherits Add but sets up the MySQL record instead.
class MySqlRoutinesTest : public MsSqlRoutinesTest {
protected:
  void SetUp() override {
    // Skips the MS SQL record of the parent fixture on purpose.
    TRecordedCatalogTest::SetUp();  // NOLINT(bugprone-parent-virtual-call)
    SetUpRecord(QStringLiteral("mysql"), TEngine::MySql);
  }
};

// On MS SQL the list statement returns every module with its definition. A trigger row also
// carries the table it belongs to.
TEST_F(MsSqlRoutinesTest, ListStatementAndRecords) {
  runner.QueueRows({"name", "type", "type_desc", "definition", "table_name"},
                   {{"calc", "P ", "SQL_STORED_PROCEDURE", "CREATE PROCEDURE calc AS SELECT 1", nullV},
                    {"audit", "TR", "SQL_TRIGGER", "CREATE TRIGGER audit ON orders AFTER INSERT AS SELECT 1", "orders"}});
  const TFunctionList* list = db.GetFunctions();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(runner.statements.size(), 1);
  EXPECT_EQ(runner.statements.at(0),
            QStringLiteral("SELECT /*sm.object_id,*/ \r\n"
                           "   OBJECT_NAME(sm.object_id) AS name, \r\n"
                           "   o.type,  \r\n"
                           "   o.type_desc, \r\n"
                           "   sm.definition, ao.name as table_name \r\n"
                           "   -- every module with its definition; a trigger also with the table it belongs to\r\n"
                           "   FROM sys.sql_modules AS sm \r\n"
                           "   JOIN sys.objects AS o ON sm.object_id = o.object_id \r\n"
                           "   LEFT JOIN sys.triggers t ON t.object_id = o.object_id and o.schema_id = SCHEMA_ID()\r\n"
                           "   LEFT JOIN sys.all_objects ao ON t.parent_id = ao.object_id\r\n"
                           "   -- views are listed with the tables\r\n"
                           "   WHERE o.type <> 'V' \r\n"
                           "   ORDER BY o.type, name;  "));
  ASSERT_EQ(list->size(), 2u);
  const TFunction& calc = *list->at(0);
  // The padded code is kept as it is, and still counts as a procedure.
  EXPECT_EQ(calc.FncType, QStringLiteral("P "));
  EXPECT_TRUE(calc.IsProcedure());
  // A null table_name becomes an empty string.
  EXPECT_EQ(calc.TableName, QString());
  EXPECT_EQ(calc.Definition, QStringLiteral("CREATE PROCEDURE calc AS SELECT 1"));
  EXPECT_EQ(list->at(1)->TableName, QStringLiteral("orders"));
  EXPECT_EQ(db.GetFunctions(), list);  // cached
  EXPECT_EQ(runner.statements.size(), 1);
  // Lookup by name ignores case: "AUDIT" finds "audit".
  EXPECT_EQ(db.GetFunctionByName(QStringLiteral("AUDIT")), list->at(1).get());
  EXPECT_EQ(db.GetFunctionByName(QStringLiteral("none")), nullptr);
  // the definition came with the list: nothing more is asked
  EXPECT_EQ(list->at(0)->getDefinition(db), QStringLiteral("CREATE PROCEDURE calc AS SELECT 1"));
  EXPECT_EQ(runner.statements.size(), 1);
}

// A failing list returns null and leaves db.functions null, so the next GetFunctions runs the
// statement again. The failure is shown in one box and logged together with the failing statement.
TEST_F(MsSqlRoutinesTest, AFailingListIsLoggedWithItsStatementAndTriedAgain) {
  runner.QueueError(SqlDriverMessage(TEngine::MsSql, QStringLiteral("VIEW DEFINITION permission denied")));
  EXPECT_EQ(db.GetFunctions(), nullptr);
  EXPECT_EQ(db.functions, nullptr);
  ASSERT_EQ(boxes->shown.size(), 1);  // the error path offers the error to the assistant
  EXPECT_TRUE(boxes->shown.at(0).text.contains(QStringLiteral("VIEW DEFINITION permission denied")));
  EXPECT_EQ(Log().LastAiStatement(), QString());  // not handed over: the box was answered No
  const QString log = ActivityLogText();
  EXPECT_TRUE(log.contains(QStringLiteral("/* ERROR: ")) && log.contains(QStringLiteral("permission denied"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("FROM sys.sql_modules AS sm")));  // with its statement
  // An empty result still gives a non-null, empty list.
  runner.QueueRows({"name", "type", "definition", "table_name"}, {});
  ASSERT_NE(db.GetFunctions(), nullptr);
  EXPECT_EQ(runner.statements.size(), 2);
}

// On MS SQL an input parameter becomes a named placeholder without the @ (":qty"). An INOUT
// parameter is declared as a variable, passed with "output" and selected afterwards under its name
// without the @. A length of -1 becomes max.
TEST_F(MsSqlRoutinesTest, ProcedureWithAnInputAndAnOutputParameter) {
  const TFunction& proc = Add("P ", "calc");
  runner.QueueRows(kParamColumns, {{"@qty", "IN", "int()"}, {"@total", "INOUT", "nvarchar(-1)"}});
  EXPECT_EQ(db.GetRunableQuery(proc), QStringLiteral("declare @total nvarchar(max)\r\n"
                                                     "begin\r\n"
                                                     "  exec [calc] :qty, @total output\r\n"
                                                     "\r\n"
                                                     "  SELECT @total as total\r\n"
                                                     "end"));
  // The parameters are read with the statement that getSqlGetParamsMsSql builds for the routine's
  // name.
  EXPECT_EQ(runner.statements.at(0), TFunction::getSqlGetParamsMsSql(db, QStringLiteral("calc")));
}

// Without outputs, a procedure call needs no declare and no trailing select. An "IF" routine is
// called in FROM and returns rows. An "FN" routine is selected under its own name. Arguments are
// joined with ", ".
TEST_F(MsSqlRoutinesTest, ProcedureWithoutOutputsAndFunctions) {
  const TFunction& proc = Add("P ", "calc");
  runner.QueueRows(kParamColumns, {{"@a", "IN", "int()"}, {"@b", "IN", "varchar(10)"}});
  EXPECT_EQ(db.GetRunableQuery(proc), QStringLiteral("begin\r\n  exec [calc] :a, :b\r\nend"));

  const TFunction& table = Add("IF", "rows_of");
  runner.QueueRows(kParamColumns, {{"@from", "IN", "date()"}});
  EXPECT_EQ(db.GetRunableQuery(table), QStringLiteral("SELECT * FROM dbo.[rows_of](:from)"));

  const TFunction& scalar = Add("FN", "price");
  runner.QueueRows(kParamColumns, {{"@id", "IN", "int()"}, {"@day", "IN", "date()"}});
  EXPECT_EQ(db.GetRunableQuery(scalar), QStringLiteral("SELECT dbo.[price](:id, :day) AS [price]"));

  // getSqlGetParams runs the parameter statement again, so its rows are queued a second time.
  runner.QueueRows(kParamColumns, {{"@id", "IN", "int()"}, {"@day", "IN", "date()"}});
  const TFunctionParamList params = db.getSqlGetParams(scalar);
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params.at(1)->fName, QStringLiteral("@day"));
  EXPECT_EQ(params.at(1)->fMode, QStringLiteral("IN"));
  // Empty parentheses are dropped from the type: "date()" becomes "date".
  EXPECT_EQ(params.at(1)->fDataType, QStringLiteral("date"));
}

// A failing parameter statement throws ESqlError out of GetRunableQuery, and the statement is
// still logged.
TEST_F(MsSqlRoutinesTest, AFailingParameterStatementReachesTheCaller) {
  const TFunction& proc = Add("P ", "calc");
  runner.QueueError(SqlDriverMessage(TEngine::MsSql, QStringLiteral("denied")));
  EXPECT_THROW(db.GetRunableQuery(proc), ESqlError);
  EXPECT_TRUE(ActivityLogText().contains(QStringLiteral("INFORMATION_SCHEMA.PARAMETERS")));
}

// On MySQL an IN parameter is a placeholder and an OUT parameter a session variable. An INOUT
// parameter is first set from its placeholder and then passed as a variable. Every OUT and INOUT
// variable is selected after the call, each in its own backtick column.
TEST_F(MySqlRoutinesTest, CallsGiveOutputArgumentsSessionVariables) {
  const TFunction& proc = Add("PROCEDURE", "calc");
  runner.QueueRows(kParamColumns, {{"qty", "IN", "int(11)"}, {"total", "OUT", "decimal(10,2)"}, {"acc", "INOUT", "int(11)"}});
  EXPECT_EQ(db.GetRunableQuery(proc), QStringLiteral("set @acc = :acc;\r\n"
                                                     "call `calc`(:qty, @total, @acc);\r\n"
                                                     "select @total as `total`, @acc as `acc`"));
  // The parameter query is limited to the open database and to the routine's type, which is taken
  // from FncType.
  EXPECT_TRUE(runner.statements.at(0).contains(QStringLiteral("SPECIFIC_SCHEMA = DATABASE() AND SPECIFIC_NAME = 'calc' AND "
                                                              "ROUTINE_TYPE = 'PROCEDURE'")));

  const TFunction& plain = Add("PROCEDURE", "plain");
  runner.QueueRows(kParamColumns, {{"a", "IN", "int(11)"}});
  // Without OUT or INOUT parameters the call stands alone, with no set or select.
  EXPECT_EQ(db.GetRunableQuery(plain), QStringLiteral("call `plain`(:a)"));

  // A function's parameter has a null mode. It is still passed as a placeholder, and the function
  // is selected rather than called.
  const TFunction& function = Add("FUNCTION", "price");
  runner.QueueRows(kParamColumns, {{"id", nullV, "int(11)"}});
  EXPECT_EQ(db.GetRunableQuery(function), QStringLiteral("select `price`(:id)"));
  EXPECT_TRUE(runner.statements.last().contains(QStringLiteral("ROUTINE_TYPE = 'FUNCTION'")));
}

// On MySQL, routines and triggers come from one UNION query. The isTrigger column sorts every
// routine ahead of every trigger, and both halves are limited to DATABASE().
TEST_F(MySqlRoutinesTest, ListStatementIsLimitedToTheOpenDatabase) {
  runner.QueueRows({"isTrigger", "type", "name", "definition", "table_name"},
                   {{"0", "PROCEDURE", "calc", "", ""}, {"1", "TRIGGER", "audit", "", "orders"}});
  const TFunctionList* list = db.GetFunctions();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(runner.statements.at(0),
            QStringLiteral("select * from (SELECT 0 as isTrigger, ROUTINE_TYPE AS type, SPECIFIC_NAME as name, '' as definition, "
                           "'' as table_name FROM INFORMATION_SCHEMA.ROUTINES WHERE routine_schema = DATABASE()\r\n"
                           "UNION ALL\r\n"
                           "SELECT 1 as isTrigger, 'TRIGGER' AS type, TRIGGER_NAME as name, '' as definition, event_object_table "
                           "as table_name FROM INFORMATION_SCHEMA.TRIGGERS WHERE trigger_schema = DATABASE()) as t order by "
                           "isTrigger, name"));
  ASSERT_EQ(list->size(), 2u);
  EXPECT_TRUE(list->at(1)->IsTrigger());
}

// When SHOW CREATE is refused, the definition is read from INFORMATION_SCHEMA.ROUTINES. It is
// stored on the routine, so a second getDefinition runs nothing. If both statements fail,
// ESqlError reaches the caller.
TEST_F(MySqlRoutinesTest, DefinitionFallsBackToTheInformationSchema) {
  TFunction& proc = Add("PROCEDURE", "calc");
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("SHOW command denied")));
  // The two literal columns put ROUTINE_DEFINITION third, where SHOW CREATE PROCEDURE also returns
  // the definition.
  runner.QueueRows({"1", "1", "ROUTINE_DEFINITION"}, {{"1", "1", "BEGIN SELECT 1; END"}});
  EXPECT_EQ(proc.getDefinition(db), QStringLiteral("BEGIN SELECT 1; END"));
  ASSERT_EQ(runner.statements.size(), 2);
  EXPECT_EQ(runner.statements.at(0), QStringLiteral("SHOW CREATE PROCEDURE `calc`"));
  EXPECT_EQ(runner.statements.at(1), QStringLiteral("SELECT 1, 1, ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE "
                                                    "SPECIFIC_NAME = 'calc' AND ROUTINE_SCHEMA = DATABASE()"));
  EXPECT_EQ(proc.getDefinition(db), QStringLiteral("BEGIN SELECT 1; END"));  // kept
  EXPECT_EQ(runner.statements.size(), 2);

  TFunction& other = Add("FUNCTION", "f");
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("denied")));
  runner.QueueError(SqlDriverMessage(TEngine::MySql, QStringLiteral("denied again")));
  EXPECT_THROW(other.getDefinition(db), ESqlError);
}

// SQLite and "IB" get an empty, non-null routine list without any statement. The cache is reset
// each round so that the cached list cannot answer for the next driver.
TEST_F(MySqlRoutinesTest, EnginesWithoutRoutinesListNoneWithoutAsking) {
  for (const char* driverId : {"SQLite", "IB"}) {
    db.functions.reset();
    db.driverId = QString::fromUtf8(driverId);
    ASSERT_NE(db.GetFunctions(), nullptr) << driverId;
    EXPECT_TRUE(db.GetFunctions()->empty());
  }
  EXPECT_TRUE(runner.statements.isEmpty());
}
} // namespace
