// SPDX-License-Identifier: GPL-3.0-or-later
// Templates expanded per column, and the history of templates kept in a file.
#include "foundation/files/Files.h"
#include "query/export/ColumnTemplate.h"
#include "query/export/ColumnTemplateHistory.h"
#include "support/CaseName.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// name labels the case through TCaseName, text is the template, and expected is the output for
// table "Users" with columns Id and userName.
struct TTemplateCase {
  const char* name;
  const char* text;
  const char* expected;
};

class ColumnTemplateCases : public ::testing::TestWithParam<TTemplateCase> {};

// %COLUMN% gives upper case, %Column% lower case with a capital first letter ("userName" becomes
// "Username"), and %column% lower case. Outside a row block the whole template is repeated for
// each column, joined by CRLF.
TEST_P(ColumnTemplateCases, ExpandsOverIdAndUserName) {
  const TTemplateCase& c = GetParam();
  EXPECT_EQ(ExpandColumnTemplate(q(c.text), QStringLiteral("Users"), {QStringLiteral("Id"), QStringLiteral("userName")}),
            q(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnTemplateCases,
    ::testing::Values(
        TTemplateCase{"no markers gives one line per column", "%COLUMN% = \"\";", "ID = \"\";\r\nUSERNAME = \"\";"},
        TTemplateCase{"capitalised column", "%Column%", "Id\r\nUsername"},
        TTemplateCase{"lower column and table", "%table%.%column%", "users.id\r\nusers.username"},
        TTemplateCase{"trailing blanks of a line are dropped", "%column%,   ", "id,\r\nusername,   "},
        TTemplateCase{"text around the row block", "CREATE %TABLE% (<#row>%column% int,</#row>);",
                      "CREATE USERS (id int,\r\nusername int,);"},
        TTemplateCase{"multi-line block", "class %Table%\r\n<#row>  f%Column%\r\n</#row>end",
                      "class %Table%\r\n  fId\r\n  fUsername\r\nend"},
        TTemplateCase{"unclosed block gives the error", "a<#row>%column%", "a !ERROR! "},
        TTemplateCase{"doubled end gives the error", "<#row>x</#row>y</#row>", " !ERROR! "},
        TTemplateCase{"two blocks", "<#row>%column%</#row>|<#row>%COLUMN%</#row>", "id\r\nusername|ID\r\nUSERNAME"}),
    TCaseName());

TEST(ColumnTemplate, CommaSeparatedKeepsCatalogOrder) {
  EXPECT_EQ(CommaSeparatedColumns({QStringLiteral("b"), QStringLiteral("a")}), QStringLiteral("b, a"));
  // A column named "%table%" is put in as it is and not expanded again.
  EXPECT_EQ(ExpandColumnTemplate(QStringLiteral("%column%"), QStringLiteral("t"), {QStringLiteral("%table%")}),
            QStringLiteral("%table%"));
}

TEST(ColumnTemplateHistory, DefaultsNewestFirstAtMostThirtyAndLineBreaksRoundTrip) {
  const QString path = ColumnTemplateHistoryPath();
  EXPECT_EQ(path, AppDataPath() + QStringLiteral("/exportcolumns.txt"));
  // The file is removed first so the loader falls back to the three default templates.
  QFile::remove(path);
  QStringList history = LoadColumnTemplates(path);
  EXPECT_EQ(history, (QStringList{"%COLUMN% = \"\";", "    const _%column% = '%COLUMN%';",
                                  "    property %Column%: string read f%Column% write f%Column%;"}));
  const QString twoLines = QStringLiteral("a %column%\nb\r\nc");
  const QString stored = StoredColumnTemplate(twoLines);
  // Line breaks of either kind are stored as "<#br>", and reading back gives "\n" only.
  EXPECT_EQ(stored, QStringLiteral("a %column%<#br>b<#br>c"));
  EXPECT_EQ(EditedColumnTemplate(stored), QStringLiteral("a %column%\nb\nc"));
  EXPECT_TRUE(AddColumnTemplate(history, stored));
  // A template already in the list is not added twice.
  EXPECT_FALSE(AddColumnTemplate(history, stored));
  // Forty more additions leave only the newest kColumnTemplateHistoryMax, with "39" first.
  for (int i = 0; i < 40; ++i) AddColumnTemplate(history, QString::number(i));
  EXPECT_EQ(history.size(), kColumnTemplateHistoryMax);
  EXPECT_EQ(history.first(), QStringLiteral("39"));
  ASSERT_TRUE(SaveColumnTemplates(path, history));
  EXPECT_EQ(LoadColumnTemplates(path), history);
}
} // namespace
