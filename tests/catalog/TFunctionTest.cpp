// SPDX-License-Identifier: GPL-3.0-or-later
// Routine records: kinds, filters, parameters, the highlighting mark and the statement texts.
#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/TFunctionParam.h"
#include "foundation/config/ConfStores.h"

#include <gtest/gtest.h>

namespace {
// Builds a routine from its type code and name only. The second constructor argument acts as the
// connection id (see the highlighting test), and here it is left empty with the two after it.
std::unique_ptr<TFunction> Routine(const char* type, const char* name = "p") {
  return std::make_unique<TFunction>(QString::fromUtf8(type), QString(), QString(), QString(), QString::fromUtf8(name));
}

// A single static record is shared by every call, and each call overwrites driverId. A test
// therefore sees the driver of its own most recent call, and earlier references change with it.
TDb& Record(const char* driverId) {
  static TDb db;
  db.driverId = QString::fromUtf8(driverId);
  return db;
}

struct KindCase {
  const char* type;
  bool function, procedure, trigger;
  const char* objectName;
};

// Type codes may carry a trailing blank ("P ", "V "), and the full words work as well as the
// codes. Codes that name no routine ("V ", "T") answer false to all three kinds and give an empty
// object name. TF counts as a function and as table-valued; FN counts only as a function.
TEST(TFunctionTest, KindsByTypeCode) {
  const KindCase cases[] = {
      {"P ", false, true, false, "PROCEDURE"},  {"PROCEDURE", false, true, false, "PROCEDURE"},
      {"FN", true, false, false, "FUNCTION"},   {"FUNCTION", true, false, false, "FUNCTION"},
      {"TF", true, false, false, "FUNCTION"},   {"IF", true, false, false, "FUNCTION"},
      {"TR", false, false, true, "TRIGGER"},    {"TRIGGER", false, false, true, "TRIGGER"},
      {"V ", false, false, false, ""},          {"T", false, false, false, ""},
  };
  for (const KindCase& c : cases) {
    const auto fnc = Routine(c.type);
    EXPECT_EQ(fnc->IsFunction(), c.function) << c.type;
    EXPECT_EQ(fnc->IsProcedure(), c.procedure) << c.type;
    EXPECT_EQ(fnc->IsTrigger(), c.trigger) << c.type;
    EXPECT_EQ(fnc->getObjectName(), QString::fromUtf8(c.objectName)) << c.type;
  }
  EXPECT_TRUE(Routine("TF")->IsTableValued());
  EXPECT_FALSE(Routine("FN")->IsTableValued());
}

// The expected value is the column named shown. With no button pressed, every kind gets true.
// Pressing a button gives true only to its own kinds, and two buttons together give true to both.
TEST(TFunctionTest, FilterButtons) {
  struct Case {
    bool fn, proc, trg;
    bool shownFunction, shownProcedure, shownTrigger;
  };
  const Case cases[] = {
      {false, false, false, true, true, true},
      {false, true, false, false, true, false},  // the procedure filter hides functions and triggers
      {true, false, false, true, false, false},
      {false, false, true, false, false, true},
      {true, false, true, true, false, true},
  };
  const auto function = Routine("FN"), procedure = Routine("P "), trigger = Routine("TR");
  for (const Case& c : cases) {
    EXPECT_EQ(function->isHiddenObject(c.fn, c.proc, c.trg), c.shownFunction);
    EXPECT_EQ(procedure->isHiddenObject(c.fn, c.proc, c.trg), c.shownProcedure);
    EXPECT_EQ(trigger->isHiddenObject(c.fn, c.proc, c.trg), c.shownTrigger);
  }
}

// setDataType rewrites a length of -1 as max and drops empty parentheses. It keeps real lengths
// and precision/scale pairs unchanged. The name prefix "@" is dropped for an alias and replaced by
// ":" for a parameter.
TEST(TFunctionTest, ParameterTypesModesAndNames) {
  const std::pair<const char*, const char*> types[] = {
      {"nvarchar(-1)", "nvarchar(max)"}, {"int()", "int"}, {"varchar(20)", "varchar(20)"}, {"decimal(10,2)", "decimal(10,2)"}};
  for (const auto& [given, stored] : types) {
    TFunctionParam param;
    param.setDataType(QString::fromUtf8(given));
    EXPECT_EQ(param.fDataType, QString::fromUtf8(stored)) << given;
  }
  TFunctionParam param;
  param.fName = QStringLiteral("@total");
  EXPECT_EQ(param.NameAsAlias(), QStringLiteral("total"));
  EXPECT_EQ(param.NameAsParameter(), QStringLiteral(":total"));
  // isOut matches the mode exactly: OUT and INOUT count, but IN, an empty mode and lower-case
  // "out" do not.
  for (const char* mode : {"OUT", "INOUT"}) {
    param.fMode = QString::fromUtf8(mode);
    EXPECT_TRUE(param.isOut()) << mode;
  }
  for (const char* mode : {"IN", "", "out"}) {
    param.fMode = QString::fromUtf8(mode);
    EXPECT_FALSE(param.isOut()) << mode;
  }
}

// The mark is stored in the DB_FNC section under "hl_" + connection id + "_" + name, here
// hl_{A}_calc. The constructor reads it back, so a new object for the same connection and name
// starts highlighted, while another connection ({B}) does not. Setting the mark to false clears
// the stored value for later constructions.
TEST(TFunctionTest, HighlightingMarkIsKeptPerConnectionAndName) {
  auto fnc = Routine("P ", "calc");
  fnc->setHighlighting(QStringLiteral("{A}"), true);
  EXPECT_TRUE(fnc->highlighting);
  EXPECT_TRUE(conf().GetBool(QStringLiteral("DB_FNC"), QStringLiteral("hl_{A}_calc"), false));
  EXPECT_TRUE(TFunction(QStringLiteral("P "), QStringLiteral("{A}"), QString(), QString(), QStringLiteral("calc")).highlighting);
  EXPECT_FALSE(TFunction(QStringLiteral("P "), QStringLiteral("{B}"), QString(), QString(), QStringLiteral("calc")).highlighting);
  fnc->setHighlighting(QStringLiteral("{A}"), false);
  EXPECT_FALSE(TFunction(QStringLiteral("P "), QStringLiteral("{A}"), QString(), QString(), QStringLiteral("calc")).highlighting);
}

// MsSql names are wrapped in brackets for DROP and passed as N'' literals to sp_rename. The
// record's getSqlRename gives the same text as the routine's MsSql method. The parameter query
// skips position 0 and orders by position.
TEST(TFunctionTest, MsSqlTexts) {
  const TDb& db = Record("MsSql");
  auto proc = Routine("P ", "calc");
  EXPECT_EQ(proc->getSqlDrop(db), QStringLiteral("DROP PROCEDURE [calc]"));
  EXPECT_EQ(proc->getSqlRenameMsSql(db, QStringLiteral("calc2")), QStringLiteral("exec sp_rename N'calc', N'calc2';"));
  EXPECT_EQ(db.getSqlRename(*proc, QStringLiteral("calc2")), QStringLiteral("exec sp_rename N'calc', N'calc2';"));
  EXPECT_EQ(TFunction::getSqlGetParamsMsSql(db, QStringLiteral("calc")),
            QStringLiteral("SELECT parameter_name as name, parameter_mode as mode, CONCAT(DATA_TYPE, '(', "
                           "CHARACTER_MAXIMUM_LENGTH, ')') as type FROM INFORMATION_SCHEMA.PARAMETERS where SPECIFIC_NAME = "
                           "N'calc' AND ORDINAL_POSITION>0 order by ORDINAL_POSITION"));
}

// The script tests for the object with its padded type code N'P ' and runs ALTER if it exists,
// otherwise the definition as written. Each branch sits inside EXEC(N'…'), so every single quote
// is doubled again: 'it''s' becomes ''it''''s''. The non-ASCII text passes through unchanged.
TEST(TFunctionTest, MsSqlDropAndCreateKeepsEveryCharacterAndComparesThePaddedType) {
  TDb& db = Record("MsSql");
  auto proc = Routine("P ", "calc");
  proc->Definition = QStringLiteral("Create Procedure calc AS SELECT 'it''s', N'\u010Daj'");
  EXPECT_EQ(db.getSqlDropAndCreate(*proc),
            QStringLiteral("IF EXISTS(SELECT 1 FROM sys.objects WHERE name = N'calc' AND type = N'P ')\r\n"
                           "EXEC(N'ALTER PROCEDURE calc AS SELECT ''it''''s'', N''\u010Daj''')\r\n"
                           "ELSE\r\n"
                           "EXEC(N'Create Procedure calc AS SELECT ''it''''s'', N''\u010Daj''')"));

  // The trigger's definition begins with a comment line that repeats CREATE TRIGGER. The expected
  // ALTER branch rewrites both occurrences; the ELSE branch keeps the definition exactly as
  // stored.
  auto trigger = Routine("TR", "audit");
  trigger->Definition = QStringLiteral("-- CREATE TRIGGER audit\r\nCREATE TRIGGER audit ON t AFTER INSERT AS SELECT 1");
  EXPECT_EQ(trigger->getSqlDropAndCreateMsSql(db),
            QStringLiteral("IF EXISTS(SELECT 1 FROM sys.objects WHERE name = N'audit' AND type = N'TR')\r\n"
                           "EXEC(N'-- alter trigger audit\r\nALTER TRIGGER audit ON t AFTER INSERT AS SELECT 1')\r\n"
                           "ELSE\r\n"
                           "EXEC(N'-- CREATE TRIGGER audit\r\nCREATE TRIGGER audit ON t AFTER INSERT AS SELECT 1')"));

  auto function = Routine("FN", "f");
  function->Definition = QStringLiteral("CREATE FUNCTION f() RETURNS int AS BEGIN RETURN 1 END");
  EXPECT_TRUE(function->getSqlDropAndCreateMsSql(db).contains(QStringLiteral("EXEC(N'ALTER FUNCTION f() RETURNS")));
}

// MySql names take backticks. A rename updates both name and specific_name in the proc table of
// the mysql schema. In the new name a quote is doubled and a backslash is doubled, as in it''s\\.
// The WHERE clause limits the change to the current DATABASE() and the routine's type.
TEST(TFunctionTest, MySqlTextsAreQuotedAndLimitedToTheOpenDatabase) {
  const TDb& db = Record("mysql");
  auto proc = Routine("PROCEDURE", "calc");
  EXPECT_EQ(proc->getSqlDrop(db), QStringLiteral("DROP PROCEDURE `calc`"));
  EXPECT_EQ(db.getSqlRename(*proc, QStringLiteral("it's\\")),
            QStringLiteral("UPDATE `mysql`.`proc` \r\nSET name = 'it''s\\\\', \r\nspecific_name = 'it''s\\\\'  \r\nWHERE \r\n"
                           "  name = 'calc'\r\n  AND db = DATABASE()\r\n  AND type = 'PROCEDURE'"));
  EXPECT_EQ(TFunction::getSqlGetParamsMySql(db, QStringLiteral("calc"), QStringLiteral("PROCEDURE")),
            QStringLiteral("SELECT parameter_name as name, parameter_mode as `mode`, dtd_identifier as `type` FROM "
                           "INFORMATION_SCHEMA.PARAMETERS where SPECIFIC_SCHEMA = DATABASE() AND SPECIFIC_NAME = 'calc' AND "
                           "ROUTINE_TYPE = 'PROCEDURE' AND ORDINAL_POSITION>0 order by ORDINAL_POSITION"));
}

// The replacement is case sensitive, and it also applies inside comments. So the upper-case CREATE
// DEFINER= in the trailing comment becomes CREATE OR REPLACE, while the lower-case text inside the
// string literal stays as it is.
TEST(TFunctionTest, MySqlSaveScriptReplacesEveryCreateDefiner) {
  TDb& db = Record("mysql");
  auto proc = Routine("PROCEDURE", "calc");
  proc->Definition = QStringLiteral("CREATE DEFINER=`u`@`%` PROCEDURE `calc`() SELECT 'create definer=' -- CREATE DEFINER=");
  EXPECT_EQ(db.getSqlDropAndCreate(*proc),
            QStringLiteral("CREATE OR REPLACE DEFINER=`u`@`%` PROCEDURE `calc`() SELECT 'create definer=' -- CREATE OR REPLACE DEFINER="));
}

// A block comment goes away with the line break inside it. A line comment goes away together with
// the line break that ends it. The closing "-- end" is cut, leaving "SELECT 1; " with its trailing
// blank.
TEST(TFunctionTest, DefinitionWithoutComments) {
  TDb& db = Record("mysql");
  auto proc = Routine("PROCEDURE", "calc");
  proc->Definition = QStringLiteral("CREATE /* a\r\nblock */PROCEDURE calc() -- line\r\nSELECT 1; -- end");
  EXPECT_EQ(proc->getDefinitionWithoutComments(db), QStringLiteral("CREATE PROCEDURE calc() SELECT 1; "));
}
} // namespace
