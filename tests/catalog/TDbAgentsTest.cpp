// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a cached agent by the name a question gives.
#include "catalog/TAiAgent.h"
#include "catalog/TDb.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
class TDbAgentsTest : public ::testing::Test {
protected:
  // Ids follow list order, one more than the current size: invoice 1, Report 2, REPORT 3, straße
  // 4.
  void SetUp() override {
    db.agents = std::make_unique<TAiAgentList>();
    for (const char* name : {"invoice", "Report", "REPORT", "straße"}) {
      auto agent = std::make_unique<TAiAgent>();
      agent->FId = static_cast<qint64>(db.agents->size()) + 1;
      agent->FName = QString::fromUtf8(name);
      db.agents->push_back(std::move(agent));
    }
  }
  // Restores the default locale captured in before, since the test changes it for the whole
  // process.
  void TearDown() override { QLocale::setDefault(before); }
  qint64 IdOf(const char* name) {
    const TAiAgent* agent = db.GetAgentByName(QString::fromUtf8(name));
    return agent ? agent->FId : 0;
  }

  const QLocale before;
  TDb db;
};

TEST_F(TDbAgentsTest, LetterCaseIsComparedWithoutTheLocale) {
  // Turkish is included because its rules for the letter i differ, yet "INVOICE" must still find
  // invoice.
  for (const QLocale& locale : {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    QLocale::setDefault(locale);
    SCOPED_TRACE(locale.name().toStdString());
    EXPECT_EQ(IdOf("INVOICE"), 1);
    EXPECT_EQ(IdOf("Invoice"), 1);
    EXPECT_EQ(IdOf("STRASSE"), 0);  // a name is not spelled otherwise
    EXPECT_EQ(IdOf("invoices"), 0);
  }
}

TEST_F(TDbAgentsTest, TheNameAsWrittenWinsOverOneInOtherLetters) {
  EXPECT_EQ(IdOf("Report"), 2);
  EXPECT_EQ(IdOf("REPORT"), 3);
  // "report" has no exact match, so the first agent in list order matching in other letters wins:
  // Report, id 2.
  EXPECT_EQ(IdOf("report"), 2);  // no exact match: the first in other letters
}
}  // namespace
