// SPDX-License-Identifier: GPL-3.0-or-later
// A save that runs out of space: every file the user keeps is replaced whole or not at all,
// and the user is told once.
#include "../support/CaseName.h"
#include "support/TestText.h"
#include "../support/FileSizeLimit.h"
#include "catalog/TTable.h"
#include "catalog/demo/DemoDatabase.h"
#include "data/DataHistories.h"
#include "data/FormatFile.h"
#include "data/TFormat.h"
#include "foundation/config/AiSettings.h"
#include "foundation/config/ConfStores.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Larger than every first version below, smaller than every second one.
constexpr rlim_t kRoom = 256;

// Names of every file in the folder of fileName, hidden ones too, sorted by name. Comparing two
// such lists shows whether a save left any extra file behind.
QStringList FolderFiles(const QString& fileName) {
  return QFileInfo(fileName).dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Database id passed both to SaveFormats and to GetFormatFile, so SaveRule writes the very file
// RuleFile names.
const QString kSaveDbId = QStringLiteral("{0A1B2C3D-0000-0000-0000-000000000002}");

bool SaveRule(const QString& value) {
  // A table named orders with one red rule on its state column. value goes into the saved rule
  // file, so a long value makes a large file.
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("orders"));
  table.formatList.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("state"), QStringLiteral("="), value));
  return SaveFormats(table, kSaveDbId);
}

QString HistoryFile() { return AppDataPath() + QStringLiteral("/history.txt"); }
// Builds the same table as SaveRule, so GetFormatFile gives the path that SaveRule writes.
QString RuleFile() { return GetFormatFile(TTable(1, QString(), 0, 0, QString(), QStringLiteral("orders")), kSaveDbId); }

// The message boxes of the running test.
TScriptedMessageBoxes*& BoxesSlot() {
  // Set by the fixture's SetUp. The cases' capture-less lambdas reach the current test's boxes
  // only through this pointer, so it is used only while a test runs.
  static TScriptedMessageBoxes* boxes = nullptr;
  return boxes;
}
TScriptedMessageBoxes& Boxes() { return *BoxesSlot(); }

// One kind of file: name labels the case, file gives its path after a save, and save writes it.
struct SaveCase {
  const char* name;
  std::function<QString()> file;
  // Saves a file holding `value`; false when the save failed.
  std::function<bool(const QString& value)> save;
};

class SaveWithoutSpaceTest : public ::testing::TestWithParam<SaveCase> {
protected:
  void SetUp() override {
    // Ownership of the boxes passes to Platform. The fixture and BoxesSlot keep only the raw
    // pointer, taken before the move.
    auto boxes = std::make_unique<TScriptedMessageBoxes>();
    boxes_ = boxes.get();
    BoxesSlot() = boxes_;
    Platform().setMessageBoxes(std::move(boxes));
  }
  TScriptedMessageBoxes* boxes_ = nullptr;
};

TEST_P(SaveWithoutSpaceTest, KeepsTheEarlierFileWholeAndTellsOnce) {
  const SaveCase& c = GetParam();
  ASSERT_TRUE(c.save(QStringLiteral("first")));
  const QString file = c.file();
  const QByteArray before = ReadAllOrMissing(file);
  // The first version must fit under the limit, or the failing save below would prove nothing.
  ASSERT_LT(before.size(), static_cast<qsizetype>(kRoom));
  const QStringList filesBefore = FolderFiles(file);
  ASSERT_TRUE(boxes_->shown.isEmpty());

  bool saved = true;
  {
    // The limit holds only inside this block, so the checks and the third save run with room
    // again. 2000 characters are far more than kRoom.
    const TFileSizeLimit full(kRoom);
    ASSERT_TRUE(full.Active());
    saved = c.save(QString(2000, QLatin1Char('x')));
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadAllOrMissing(file), before);
  EXPECT_EQ(FolderFiles(file), filesBefore);  // no half-written copy left beside it
  // Exactly one message box for the whole failed save, naming the file.
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("IO error - ") + file);

  // With room again, the same save goes through.
  boxes_->shown.clear();
  EXPECT_TRUE(c.save(QStringLiteral("third")));
  EXPECT_TRUE(ReadAllOrMissing(file).contains("third"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveWithoutSpaceTest,
    ::testing::Values(
        SaveCase{"Configuration", [] { return conf().GetFileName(); },
                 [](const QString& v) {
                   conf().SetString(QStringLiteral("Main"), QStringLiteral("Note"), v);
                   return conf().Save();
                 }},
        SaveCase{"AiSettings", [] { return AiSettingsFileName(); },
                 [](const QString& v) {
                   // SetAiLanguage reports failure only through a message box, so a save counts as
                   // failed when the number of shown boxes grows.
                   const qsizetype shown = Boxes().shown.size();
                   SetAiLanguage(v);
                   return Boxes().shown.size() == shown;
                 }},
        SaveCase{"Parameters", [] { return ParameterConf().GetFileName(); },
                 [](const QString& v) {
                   ParameterConf().SetString(QStringLiteral("P"), QStringLiteral(":p"), v);
                   return ParameterConf().Save();
                 }},
        SaveCase{"History", HistoryFile, [](const QString& v) { return WriteHistoryFile(HistoryFile(), {v}); }},
        SaveCase{"FormattingRules", RuleFile, SaveRule}),
    TCaseName());

TEST(DemoDatabaseWithoutSpaceTest, LeavesNoFileAndSaysWhy) {
  const QString path = AppDataPath() + QStringLiteral("/demo.db");
  QString error;
  bool created = true;
  bool made = true;
  {
    const TFileSizeLimit full(kRoom);
    ASSERT_TRUE(full.Active());
    // Creating the demo database under the limit must fail, report that nothing was created, and
    // explain why in error.
    made = CreateDemoDatabase(path, &error, &created, TDemoSize{20, 10, 50, 3});
  }
  EXPECT_FALSE(made);
  EXPECT_FALSE(created);
  EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create the demo database ") + path)) << error.toStdString();
  // filter matches any name containing demo.db, so side files named after the database also count
  // as leftovers.
  EXPECT_TRUE(FolderFiles(path).filter(QStringLiteral("demo.db")).isEmpty()) << FolderFiles(path).join(u' ').toStdString();
  // With room again it is made.
  EXPECT_TRUE(CreateDemoDatabase(path, &error, &created, TDemoSize{20, 10, 50, 3}));
  EXPECT_TRUE(created);
}
} // namespace
