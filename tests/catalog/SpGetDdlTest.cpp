// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/MsSqlGetDdl.h"
#include "catalog/TDb.h"
#include "foundation/sql/TRecordingSqlRunner.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Returns an empty string when the resource cannot be opened, which the size check below turns
// into a failure.
QString ResourceText() {
  QFile file(QStringLiteral(":/catalog/sp_GetDDL.sql"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

TEST(SpGetDdlTest, InitSendsTheProcedureOfTheResourceAsOneBatch) {
  // Reading the procedure first registers the resource.
  const QString procedure = SpGetDdlProcedure();
  const QString resource = ResourceText();
  // Over 1000 characters proves the resource was really read, since an unopened file on both sides
  // would otherwise make the equality below pass on two empty strings.
  ASSERT_GT(resource.size(), 1000);
  EXPECT_EQ(procedure, resource);

  TRecordingSqlRunner runner(TEngine::MsSql);
  TDb db;
  db.driverId = QStringLiteral("MsSql");
  db.database = QStringLiteral("erp");
  db.Init(runner);
  // The recorder captures statements without running them; for MsSql, Init sends exactly two, and
  // the second is the resource text unchanged.
  ASSERT_EQ(runner.statements.size(), 2);
  EXPECT_EQ(runner.statements.at(1), resource);

  // The prefix is matched exactly, including the parameter's spacing and newline.
  EXPECT_TRUE(resource.startsWith(QStringLiteral("CREATE PROCEDURE [sp_GetDDL]\n  @TBL                VARCHAR(255)\n")));
  // One batch: no "GO" line inside, and every part of the contract is there.
  for (const QString& line : resource.split(QLatin1Char('\n')))
    EXPECT_NE(line.trimmed().toUpper(), QStringLiteral("GO"));
  for (const char* part : {"AS SchemaName", "AS TableName", "AS Item", "PARSENAME(@TBL, 2), N'dbo'", "tempdb..",
                           "N'GO' + @LF + OBJECT_DEFINITION", "sys.sp_addextendedproperty", "sys.foreign_keys",
                           "sys.check_constraints", "sys.key_constraints", "sys.triggers", "sp_bindrule"}) {
    EXPECT_TRUE(resource.contains(QString::fromUtf8(part))) << part;
  }
}
} // namespace
