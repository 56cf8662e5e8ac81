// SPDX-License-Identifier: GPL-3.0-or-later
// Routines and triggers of a real MariaDB database, beside a second database that holds
// routines and triggers of the same names.
#include "DbTestRecords.h"
#include "LiveSql.h"

#include "catalog/TDb.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {
class MariaDbRoutinesTest : public TLiveConnectionTest {
protected:
  // Replaces the platform's message boxes with a scripted set and keeps a raw pointer to it first,
  // because after the move the platform owns the object; the tests later check through this
  // pointer that nothing was shown.
  void SetUp() override {
    TLiveConnectionTest::SetUp();
    auto scripted = std::make_unique<TScriptedMessageBoxes>();
    boxes = scripted.get();
    Platform().setMessageBoxes(std::move(scripted));
  }
  // Statements go through RunOrFail one by one in the given order, so a later statement can use a
  // table or routine that an earlier one created.
  static void Run(TDb& db, std::initializer_list<QString> statements) {
    for (const QString& statement : statements) RunOrFail(db, statement);
  }
  // "name TYPE" of every routine of the database, by name and type.
  static QStringList Routines(TDb& db) {
    // FirstColumn's result is split on '|' into one "name TYPE" entry per row, such as "calc
    // PROCEDURE"; triggers never show up here, because INFORMATION_SCHEMA.ROUTINES holds only
    // procedures and functions.
    return FirstColumn(db, QStringLiteral("SELECT CONCAT(ROUTINE_NAME, ' ', ROUTINE_TYPE) FROM INFORMATION_SCHEMA.ROUTINES WHERE "
                                          "ROUTINE_SCHEMA = DATABASE() ORDER BY ROUTINE_NAME, ROUTINE_TYPE"))
        .split(QLatin1Char('|'));
  }
  // The procedure body uses qty, total and acc, so procedureArgs must declare at least those three
  // names; the trigger adds 1 to each inserted qty, so inserting 5 stores 6.
  static void CreateShop(TDb& db, const QString& procedureArgs) {
    Run(db, {QStringLiteral("CREATE TABLE orders (id INT PRIMARY KEY, qty INT)"),
             QStringLiteral("CREATE PROCEDURE calc(") + procedureArgs + QStringLiteral(") BEGIN SET total = qty * 2.5; SET acc = acc + qty; END"),
             QStringLiteral("CREATE FUNCTION price(id INT) RETURNS INT RETURN id * 10"),
             QStringLiteral("CREATE TRIGGER audit BEFORE INSERT ON orders FOR EACH ROW SET NEW.qty = NEW.qty + 1")});
  }

  // Null until SetUp runs; it points into the object the platform owns.
  TScriptedMessageBoxes* boxes = nullptr;
};

// The other database holds a calc with four parameters and an extra trigger, so any leak from it
// into the list or the parameters shows as a failure.
TEST_F(MariaDbRoutinesTest, ListDefinitionsParametersAndCallsOfTheOpenDatabaseOnly) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb other(server);
  CreateShop(*other.record, QStringLiteral("IN qty INT, OUT total DECIMAL(10,2), INOUT acc INT, IN extra INT"));
  Run(*other.record, {QStringLiteral("CREATE TABLE items (id INT)"),
                      QStringLiteral("CREATE TRIGGER items_audit AFTER INSERT ON items FOR EACH ROW SET @x = 1")});
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  CreateShop(db, QStringLiteral("IN qty INT, OUT total DECIMAL(10,2), INOUT acc INT"));

  const TFunctionList* list = db.GetFunctions();
  ASSERT_NE(list, nullptr);
  QStringList seen;
  // Routines have no table, which leaves a trailing space after the type, as in "calc PROCEDURE ".
  for (const auto& fnc : *list) seen << fnc->Name + QLatin1Char(' ') + fnc->FncType + QLatin1Char(' ') + fnc->TableName;
  // items_audit from the other database must not appear, even though it runs on the same server.
  EXPECT_EQ(seen, (QStringList{"calc PROCEDURE ", "price FUNCTION ", "audit TRIGGER orders"}));

  // The lookup is made with "CALC" and the result is dereferenced, so the test relies on function
  // names being found regardless of case.
  TFunction& calc = *db.GetFunctionByName(QStringLiteral("CALC"));
  EXPECT_TRUE(calc.IsProcedure());
  // getDefinition fetches the text, and the next line reads it back from Definition, so the call
  // also leaves it stored there.
  EXPECT_TRUE(calc.getDefinition(db).startsWith(QStringLiteral("CREATE DEFINER=")));
  EXPECT_TRUE(calc.Definition.contains(QStringLiteral("PROCEDURE `calc`(IN qty INT, OUT total DECIMAL(10,2), INOUT acc INT)")));
  TFunction& audit = *db.GetFunctionByName(QStringLiteral("audit"));
  EXPECT_TRUE(audit.getDefinition(db).contains(QStringLiteral("TRIGGER audit BEFORE INSERT ON orders")));
  EXPECT_TRUE(audit.getDefinitionWithoutComments(db).contains(QStringLiteral("SET NEW.qty = NEW.qty + 1")));

  const TFunctionParamList params = db.getSqlGetParams(calc);
  ASSERT_EQ(params.size(), 3u);  // not the four of the other database's calc
  // The type comes back as MariaDB's column type, which is int(11) for the declared INT, while the
  // decimal keeps its (10,2).
  EXPECT_EQ(params.at(0)->fName + QLatin1Char(' ') + params.at(0)->fMode + QLatin1Char(' ') + params.at(0)->fDataType,
            QStringLiteral("qty IN int(11)"));
  EXPECT_EQ(params.at(1)->fName + QLatin1Char(' ') + params.at(1)->fMode + QLatin1Char(' ') + params.at(1)->fDataType,
            QStringLiteral("total OUT decimal(10,2)"));
  // acc is declared INOUT, and isOut counts it as an out parameter.
  EXPECT_TRUE(params.at(2)->isOut());

  // The call runs once its placeholders have values.
  const QString call = db.GetRunableQuery(calc);
  // The call text has :qty and :acc placeholders; total is OUT only and needs no value. With qty 3
  // and acc 10 the body gives total = 3 * 2.5 = 7.50 and acc = 10 + 3 = 13, returned as one row.
  sql.SetText(call);
  sql.ParamByName(QStringLiteral("qty")).SetAsInteger(3);
  sql.ParamByName(QStringLiteral("acc")).SetAsInteger(10);
  ASSERT_NO_THROW(sql.Open()) << call.toStdString();
  ASSERT_EQ(sql.RecordCount(), 1);
  EXPECT_EQ(sql.FieldByName(QStringLiteral("total")).AsString(), QStringLiteral("7.50"));
  EXPECT_EQ(sql.FieldByName(QStringLiteral("acc")).AsInteger(), 13);

  const QString select = db.GetRunableQuery(*db.GetFunctionByName(QStringLiteral("price")));
  // A function is called through a select with the backquoted name and one placeholder per
  // parameter; with id 4 it returns 4 * 10 = 40.
  EXPECT_EQ(select, QStringLiteral("select `price`(:id)"));
  sql.SetText(select);
  sql.ParamByName(QStringLiteral("id")).SetAsInteger(4);
  sql.Open();
  EXPECT_EQ(sql.Fields(0).AsInteger(), 40);
  // An empty list shows that no step above took a path that shows a message box.
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(MariaDbRoutinesTest, SaveScriptsRunAndReplaceTheObjects) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  CreateShop(db, QStringLiteral("IN qty INT, OUT total DECIMAL(10,2), INOUT acc INT"));
  ASSERT_NE(db.GetFunctions(), nullptr);
  for (const char* name : {"calc", "price", "audit"}) {
    TFunction& fnc = *db.GetFunctionByName(QString::fromUtf8(name));
    // The script starts with CREATE OR REPLACE, so running it against objects that still exist
    // succeeds without a separate drop.
    const QString script = db.getSqlDropAndCreate(fnc);
    EXPECT_TRUE(script.startsWith(QStringLiteral("CREATE OR REPLACE DEFINER="))) << script.toStdString();
    Run(db, {script});
  }
  // Both routines survive being replaced; audit is not listed because the routines view has no
  // triggers.
  EXPECT_EQ(Routines(db), (QStringList{"calc PROCEDURE", "price FUNCTION"}));
  Run(db, {QStringLiteral("INSERT INTO orders VALUES (1, 5)")});
  // The inserted qty of 5 is stored as 6, which proves the trigger was re-created with its body
  // intact.
  EXPECT_EQ(FirstColumn(db, QStringLiteral("SELECT qty FROM orders")), QStringLiteral("6"));  // the re-created trigger fires

  // getSqlDrop removes price alone; calc stays.
  Run(db, {db.GetFunctionByName(QStringLiteral("price"))->getSqlDrop(db)});
  EXPECT_EQ(Routines(db), (QStringList{"calc PROCEDURE"}));
}

TEST_F(MariaDbRoutinesTest, RenameTouchesOneRoutineOfTheOpenDatabase) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb other(server);
  // A procedure of the same name in another database must not be touched by the rename.
  Run(*other.record, {QStringLiteral("CREATE PROCEDURE calc() SELECT 1")});
  TFreshMariaDb fresh(server);
  TDb& db = *fresh.record;
  // MariaDB keeps procedures and functions apart, so both can be named calc here.
  Run(db, {QStringLiteral("CREATE PROCEDURE calc() SELECT 2"), QStringLiteral("CREATE FUNCTION calc() RETURNS INT RETURN 3")});
  ASSERT_NE(db.GetFunctions(), nullptr);
  TFunction* procedure = nullptr;
  // The name alone does not tell the two calc routines apart, so the procedure is picked by its
  // type.
  for (const auto& fnc : *db.functions)
    if (fnc->IsProcedure()) procedure = fnc.get();
  ASSERT_NE(procedure, nullptr);
  Run(db, {db.getSqlRename(*procedure, QStringLiteral("calc2"))});
  // Only the procedure was renamed; the function keeps the name calc.
  EXPECT_EQ(Routines(db), (QStringList{"calc FUNCTION", "calc2 PROCEDURE"}));
  EXPECT_EQ(Routines(*other.record), (QStringList{"calc PROCEDURE"}));
}
} // namespace
