// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a routine's definition to a file: the question, the proposed name, the text with a
// line break, the file shown in the file manager; a hidden definition writes nothing. A
// file is written whole or left as it was.
#include "catalog/CatalogTestSupport.h"
#include "catalog/LiveSql.h"
#include "query/export/ExportFile.h"
#include "support/ScriptedUi.h"
#include "support/TestText.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
class ExportRoutineMariaDbTest : public TLiveCatalogTest {};

TEST_F(ExportRoutineMariaDbTest, TheDefinitionIsWrittenWithALineBreakAndShown) {
  KESTREL_REQUIRE_MARIADB(server);
  TFreshMariaDb fresh(server);
  RunOrFail(*fresh.record, QStringLiteral("CREATE PROCEDURE p_total() SELECT 42"));
  // The scripted seams stand in for the save dialog and the file manager. The queued path below
  // answers the save dialog.
  const TScriptedFiles seams = InstallScriptedFiles();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p_total.sql"));
  seams.files->answers.push_back({path});
  // Answers yes to the save question.
  boxes->queueAnswer(mrYes);
  TFunction routine(QStringLiteral("PROCEDURE"), QString(), QString(), QString(), QStringLiteral("p_total"));
  ASSERT_TRUE(ExportFunctionFoFile(*fresh.record, routine));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("Do you want to save procedure p_total to file?"));
  const QString text = QString::fromUtf8(ReadAll(path));
  EXPECT_TRUE(text.startsWith(QStringLiteral("CREATE"))) << text.toStdString();
  // The definition ends with "SELECT 42" followed by a line break.
  EXPECT_TRUE(text.endsWith(QStringLiteral("SELECT 42\n"))) << text.toStdString();
  EXPECT_EQ(seams.desktop->shownInFileManager, QStringList{path});

  // When the question is answered no, no save dialog is shown, so captionsShown stays at 1.
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(ExportFunctionFoFile(*fresh.record, routine));
  EXPECT_EQ(seams.files->captionsShown.size(), 1);
}

class ExportRoutineRecordedTest : public TRecordedCatalogTest {};

TEST_F(ExportRoutineRecordedTest, AHiddenDefinitionIsReportedAndNothingWritten) {
  SetUpRecord(QStringLiteral("mysql"), TEngine::MySql);
  const TScriptedFiles seams = InstallScriptedFiles();
  // The definition column of the routine's row comes back empty, which counts as a hidden
  // definition.
  runner.QueueRows({"Procedure", "sql_mode", "Create Procedure"}, {{"p", "", ""}});
  boxes->queueAnswer(mrYes);
  TFunction routine(QStringLiteral("PROCEDURE"), QString(), QString(), QString(), QStringLiteral("p"));
  EXPECT_FALSE(ExportFunctionFoFile(db, routine));
  EXPECT_TRUE(seams.files->captionsShown.isEmpty());
  EXPECT_TRUE(seams.desktop->shownInFileManager.isEmpty());
  // Two boxes: the save question first, then the report that nothing was written.
  ASSERT_EQ(Shown().size(), 2);
  EXPECT_TRUE(Shown()[1].contains(QStringLiteral("nothing was written"))) << Shown()[1].toStdString();
}

TEST(ExportFile, TextEndsEveryLine) {
  // Every line gets "\n", including the empty one.
  EXPECT_EQ(ExportText({QStringLiteral("a;"), QString(), QStringLiteral("b;")}), QStringLiteral("a;\n\nb;\n"));
}
} // namespace
