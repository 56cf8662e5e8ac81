// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogTestSupport.h"

#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"
#include "platform/Platform.h"

void TRecordedCatalogTest::SetUp() {
  // After the move the platform owns the scripted boxes; `boxes` keeps a plain pointer so the test
  // can read what was shown. Each test installs a fresh set.
  auto scripted = std::make_unique<TScriptedMessageBoxes>();
  boxes = scripted.get();
  Platform().setMessageBoxes(std::move(scripted));
  // The log is reset so that checks on logged statements start from an empty log.
  Log().Reset();
}

void TRecordedCatalogTest::SetUpRecord(const QString& driverId, TEngine engine) {
  db.driverId = driverId;
  db.database = QStringLiteral("shop");
  // The record's catalog statements go to the fixture's recording runner instead of a connection.
  db.catalogRunner = &runner;
  runner.SetEngine(engine);
}

QStringList TRecordedCatalogTest::Shown() const {
  QStringList texts;
  for (const auto& box : boxes->shown) texts << box.text;
  return texts;
}

QString NotFoundMessage(const QString& table) { return QStringLiteral("Big problem! I not found table ") + table; }

void TLiveCatalogTest::SetUp() {
  TLiveConnectionTest::SetUp();
  auto scripted = std::make_unique<TScriptedMessageBoxes>();
  boxes = scripted.get();
  Platform().setMessageBoxes(std::move(scripted));
}

void TLiveCatalogTest::Run(TDb& db, std::initializer_list<const char*> statements) {
  // If the connect fails, the ASSERT returns from Run only, so the caller goes on with its own
  // checks.
  ASSERT_TRUE(db.dbConnect());
  for (const char* statement : statements) {
    sql.SetText(QString::fromUtf8(statement));
    try {
      sql.ExecSQL();
    } catch (const ESqlError& e) {
      // FAIL stops at the first failing statement and names it in the message.
      FAIL() << e.Message().toStdString() << " in " << statement;
    }
  }
}

int TLiveCatalogTest::Statements(const QString& fragment) {
  // Counts each occurrence of the fragment in the joined log text, so a fragment that appears
  // twice in one line counts twice.
  return static_cast<int>(ActivityLogText().count(fragment));
}

void TLiveCatalogTest::ExpectDateBuckets(TDb& db, const TColumn& column, const QString& table) {
  // The coarse buckets, from years to days, are expected to end in 00:00:01, while hours, minutes
  // and seconds keep the stored time down to their own unit and zero the parts below it.
  const struct {
    TAfterType type;
    const char* expected;
  } cases[] = {
      {atYears, "2024-01-01 00:00:01"},   {atMonths, "2024-03-01 00:00:01"},  {atDays, "2024-03-05 00:00:01"},
      {atHours, "2024-03-05 14:00:00"},   {atMinutes, "2024-03-05 14:37:00"}, {atSeconds, "2024-03-05 14:37:52"},
  };
  ASSERT_TRUE(db.dbConnect());
  for (const auto& c : cases) {
    sql.SetText(QStringLiteral("SELECT ") + db.getSqlColumnToAfterType(column, c.type) + QStringLiteral(" FROM ") +
                db.fTable(table));
    sql.Open();
    // The bucket's name is added to a failure message to tell which case failed.
    EXPECT_EQ(sql.Fields(0).AsString(), QString::fromUtf8(c.expected)) << TDb::AfterTypeToString(c.type).toStdString();
  }
}
