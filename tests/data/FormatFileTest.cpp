// SPDX-License-Identifier: GPL-3.0-or-later
// The format files of tables: place, bytes, round trip, bad lines.
#include "data/FormatFile.h"
#include "support/TestText.h"

#include "catalog/TTable.h"
#include "data/TFormat.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Connection id used as the folder name under the app data path.
const QString kDbId = QStringLiteral("{0A1B2C3D-0000-0000-0000-000000000001}");

// Writes raw bytes after creating the parent folder, so loading can be tested on hand-made file
// contents.
void WriteAll(const QString& fileName, const QByteArray& bytes) {
  QDir().mkpath(fileName.left(fileName.lastIndexOf(QLatin1Char('/'))));
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The static_cast holds because these tests only ever put TFormat objects into formatList.
const TFormat& Rule(const TTable& table, size_t index) { return static_cast<const TFormat&>(*table.formatList.at(index)); }

// The file is AppDataPath/<connection id>/<table>.fcnd. An id made only of dots has its dots
// percent-encoded, while in a table name only the slashes are, so neither part can climb out of
// the folder.
TEST(FormatFileTest, PlaceInTheConnectionFolderWithSafeNames) {
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("orders"));
  EXPECT_EQ(GetFormatFile(table, kDbId), AppDataPath() + QLatin1Char('/') + kDbId + QStringLiteral("/orders.fcnd"));
  TTable evil(1, QString(), 0, 0, QString(), QStringLiteral("../../x"));
  EXPECT_EQ(GetFormatFile(evil, QStringLiteral("..")), AppDataPath() + QStringLiteral("/%2E%2E/..%2F..%2Fx.fcnd"));
}

// Each rule is one CRLF-ended line: colour, column, condition and value separated by the byte
// \x08, with the value in UTF-8. A named colour is written by its name, and any other as $ plus
// eight hex digits. Loading replaces the rules already there (the blank one is gone, leaving 2),
// and saving the loaded rules reproduces the same bytes.
TEST(FormatFileTest, RoundTripWithANamedAndAHexadecimalColour) {
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("orders"));
  table.formatList.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("state"), QStringLiteral("="), QStringLiteral("\u010Dak\u00E1")));
  table.formatList.push_back(std::make_unique<TFormat>(0x00C0FFEE, QStringLiteral("qty"), QStringLiteral(">"), QStringLiteral("5")));
  ASSERT_TRUE(SaveFormats(table, kDbId));
  EXPECT_EQ(ReadAllOrMissing(GetFormatFile(table, kDbId)),
            QByteArray("clRed\x08state\x08=\x08\xC4\x8D" "ak\xC3\xA1\r\n$00C0FFEE\x08qty\x08>\x08" "5\r\n"));

  TTable loaded(1, QString(), 0, 0, QString(), QStringLiteral("orders"));
  loaded.formatList.push_back(std::make_unique<TFormat>());  // emptied first
  LoadFormats(loaded, kDbId);
  ASSERT_EQ(loaded.formatList.size(), 2u);
  EXPECT_EQ(Rule(loaded, 0).color, clRed);
  EXPECT_EQ(Rule(loaded, 0).value, QStringLiteral("\u010Dak\u00E1"));
  EXPECT_EQ(Rule(loaded, 1).color, 0x00C0FFEEu);
  EXPECT_EQ(Rule(loaded, 1).condition, QStringLiteral(">"));
  ASSERT_TRUE(SaveFormats(loaded, kDbId));
  EXPECT_EQ(ReadAllOrMissing(GetFormatFile(table, kDbId)),
            QByteArray("clRed\x08state\x08=\x08\xC4\x8D" "ak\xC3\xA1\r\n$00C0FFEE\x08qty\x08>\x08" "5\r\n"));
}

// The loader accepts LF endings and a last line without one, and it skips the blank line. A short
// line gets empty fields, so "clBlue\x08a" gives column a and no condition. An unreadable colour
// keeps its text and has no colour. The hex colour loads as a value equal to clRed and is saved
// back under that name.
TEST(FormatFileTest, LoadingReadsLfLinesShortLinesAndKeepsUnreadableColours) {
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("t"));
  WriteAll(GetFormatFile(table, kDbId), QByteArray("clBlue\x08" "a\n\nbad colour\x08" "b\x08=\x08" "1\n$000000FF\x08" "c\x08<\x08" "9"));
  LoadFormats(table, kDbId);
  ASSERT_EQ(table.formatList.size(), 3u);
  EXPECT_EQ(Rule(table, 0).column, QStringLiteral("a"));
  EXPECT_EQ(Rule(table, 0).condition, QString());
  EXPECT_FALSE(Rule(table, 1).HasColor());
  EXPECT_EQ(Rule(table, 2).color, clRed);
  ASSERT_TRUE(SaveFormats(table, kDbId));
  EXPECT_EQ(ReadAllOrMissing(GetFormatFile(table, kDbId)),
            QByteArray("clBlue\x08" "a\x08\x08\r\nbad colour\x08" "b\x08=\x08" "1\r\nclRed\x08" "c\x08<\x08" "9\r\n"));
}

// With no file present, loading clears the rules and creates the connection folder, but it does
// not create the file.
TEST(FormatFileTest, LoadingWithoutAFileCreatesTheFolderAndEmptiesTheRules) {
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("t"));
  table.formatList.push_back(std::make_unique<TFormat>());
  LoadFormats(table, kDbId);
  EXPECT_TRUE(table.formatList.empty());
  EXPECT_TRUE(QDir(AppDataPath() + QLatin1Char('/') + kDbId).exists());
  EXPECT_FALSE(QFile::exists(GetFormatFile(table, kDbId)));
}

// Scripted message boxes take the platform's place so the error box can be counted. A folder
// sitting at the file's path makes the write fail. SaveFormats returns false, shows one "IO error
// - <path>" box, and leaves the folder and its content alone.
TEST(FormatFileTest, AFailedSaveSaysSoAndLeavesWhatIsThere) {
  auto scripted = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* boxes = scripted.get();
  Platform().setMessageBoxes(std::move(scripted));
  TTable table(1, QString(), 0, 0, QString(), QStringLiteral("t"));
  table.formatList.push_back(std::make_unique<TFormat>(clRed, QStringLiteral("a"), QStringLiteral("="), QStringLiteral("1")));
  const QString fileName = GetFormatFile(table, kDbId);
  ASSERT_TRUE(QDir().mkpath(fileName + QStringLiteral("/inside")));  // a folder where the file belongs
  EXPECT_FALSE(SaveFormats(table, kDbId));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown.at(0).text, QStringLiteral("IO error - ") + fileName);
  EXPECT_TRUE(QDir(fileName + QStringLiteral("/inside")).exists());
}
} // namespace
