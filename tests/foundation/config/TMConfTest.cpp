// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/TMConf.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// compares equal to an expected empty content.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll();
}

// A failed ASSERT_TRUE in a void helper returns only from the helper; the calling test keeps
// running.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class TMConfTest : public ::testing::Test {
protected:
  // Scripted message boxes are installed before any store is built, so error dialogs are recorded
  // in boxes_->shown instead of shown; boxes_ is a raw pointer into the object the platform now
  // owns.
  void SetUp() override {
    auto boxes = std::make_unique<TScriptedMessageBoxes>();
    boxes_ = boxes.get();
    Platform().setMessageBoxes(std::move(boxes));
    path_ = dir_.filePath(QStringLiteral("test.ini"));
  }

  QTemporaryDir dir_;
  QString path_;
  TScriptedMessageBoxes* boxes_ = nullptr;
};

// One row of the table: the file bytes written, then the value read back for that group and key.
struct TLoadCase {
  const char* name;
  QByteArray file;
  QString group;
  QString key;
  QString expected;  // "<absent>" when the key must not be found
};

TEST_F(TMConfTest, LoadRules) {
  // A group line without its closing bracket loses its last character, so "[grp" gives group "gr";
  // blanks around "=" stay in key and value, since only the whole line is trimmed.
  const TLoadCase cases[] = {
      {"key before any group", "a=1\r\n[g]\r\nb=2\r\n", "", "a", "1"},
      {"group after keys", "a=1\r\n[g]\r\nb=2\r\n", "g", "b", "2"},
      {"missing closing bracket drops last letter", "[grp\r\nk=v\r\n", "gr", "k", "v"},
      {"missing closing bracket: full name absent", "[grp\r\nk=v\r\n", "grp", "k", "<absent>"},
      {"two equals signs", "[g]\r\nk=a=b\r\n", "g", "k", "a=b"},
      {"blanks around = stay in key", "[g]\r\nk = v\r\n", "g", "k ", " v"},
      {"blanks around =: plain key absent", "[g]\r\nk = v\r\n", "g", "k", "<absent>"},
      {"case-insensitive group and key", "[Grp]\r\nMyKey=v\r\n", "gRP", "MYKEY", "v"},
      {"later spelling replaces value", "[g]\r\nk=1\r\nK=2\r\n", "g", "k", "2"},
      {"LF line ends", "[g]\nk=v\nx=y\n", "g", "x", "y"},
      {"lone CR line ends", "[g]\rk=v\rx=y\r", "g", "x", "y"},
      {"lines trimmed", "  \t[g]  \r\n \tk=v \t\r\n", "g", "k", "v"},
      {"comment lines ignored", "[g]\r\n; note\r\n# other\r\nk=v\r\n", "g", "; note", "<absent>"},
      {"empty key", "[g]\r\n=v\r\n", "g", "", "v"},
      {"empty value", "[g]\r\nk=\r\n", "g", "k", ""},
      {"byte-order mark skipped", "\xEF\xBB\xBF[g]\r\nk=v\r\n", "g", "k", "v"},
      {"UTF-8 text", "[g]\r\nk=\xC5\xBE\xC3\xA9\r\n", "g", "k", QString::fromUtf8("\xC5\xBE\xC3\xA9")},
      {"last line without line end", "[g]\r\nk=v", "g", "k", "v"},
  };
  // Every case rewrites the same file and loads it into a fresh store, so no case sees another's
  // content; the case name is streamed into each failure.
  for (const auto& c : cases) {
    WriteBytes(path_, c.file);
    TMConf store(path_);
    ASSERT_TRUE(store.Load()) << c.name;
    EXPECT_EQ(store.GetString(c.group, c.key, QStringLiteral("<absent>")), c.expected) << c.name;
  }
  // None of these inputs, odd ones included, may raise an error dialog.
  EXPECT_TRUE(boxes_->shown.isEmpty());
}

// Load throws away what was set before it, so the "old" group is gone; "[TWO]" and "[two]" are one
// group, since names compare case-insensitively.
TEST_F(TMConfTest, LoadReplacesContentAndCountsGroups) {
  WriteBytes(path_, "a=1\r\n[one]\r\nb=2\r\n[TWO]\r\n[two]\r\nc=3\r\n");
  TMConf store(path_);
  store.SetString(QStringLiteral("old"), QStringLiteral("k"), QStringLiteral("v"));
  ASSERT_TRUE(store.Load());
  // A group line alone makes no group: the first key of "two" comes after "[two]".
  EXPECT_EQ(store.GetGroups(), (QStringList{"", "one", "two"}));
  EXPECT_EQ(store.GetString(QStringLiteral("old"), QStringLiteral("k"), QStringLiteral("gone")),
            QStringLiteral("gone"));
  EXPECT_EQ(store.GetString(QStringLiteral("two"), QStringLiteral("c"), QString()), QStringLiteral("3"));
}

// Save writes each group as a bracketed line, then its key=value lines, then a blank line, all
// with CR LF, in the order the groups were first set; a later differently spelled key only
// replaces the value and keeps the first spelling "x".
TEST_F(TMConfTest, SaveWritesExactBytes) {
  TMConf store(path_);
  store.SetString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1"));
  store.SetString(QStringLiteral("a"), QStringLiteral("y"), QString::fromUtf8("\xC5\xBE"));
  store.SetString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2"));  // same key
  store.SetString(QStringLiteral(""), QStringLiteral("top"), QStringLiteral("t"));
  // Reading a missing key still creates its group, which is why an empty "[Settings]" section is
  // written; the empty group name is written as "[]".
  EXPECT_FALSE(store.GetBool(QStringLiteral("Settings"), QStringLiteral("autobackuponstart"), false));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadBytes(path_), QByteArray("[a]\r\nx=2\r\ny=\xC5\xBE\r\n\r\n"
                                         "[]\r\ntop=t\r\n\r\n"
                                         "[Settings]\r\n\r\n"));
}

// Trailing blanks in a value are lost on the round trip because loading trims each line; extra "="
// signs survive, since only the first "=" splits.
TEST_F(TMConfTest, SaveAndLoadRoundTrip) {
  TMConf store(path_);
  store.SetString(QStringLiteral("g"), QStringLiteral("trailing"), QStringLiteral("value   "));
  store.SetString(QStringLiteral("g"), QStringLiteral("eq"), QStringLiteral("a=b=c"));
  store.SetInteger(QStringLiteral("g"), QStringLiteral("neg"), -42);
  ASSERT_TRUE(store.Save());
  TMConf again(path_);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetString(QStringLiteral("g"), QStringLiteral("trailing"), QString()), QStringLiteral("value"));
  EXPECT_EQ(again.GetString(QStringLiteral("g"), QStringLiteral("eq"), QString()), QStringLiteral("a=b=c"));
  EXPECT_EQ(again.GetInteger(QStringLiteral("g"), QStringLiteral("neg"), 0), -42);
}

TEST_F(TMConfTest, TypedReadingRules) {
  TMConf store(path_);
  const QString g = QStringLiteral("g");
  // GetInteger trims, reads a leading signed number and stops at the first non-digit: " 42 " gives
  // 42, "12abc" gives 12, and text with no digits gives 0 rather than the default.
  struct TIntCase { QString stored; qint64 expected; } intCases[] = {
      {" 42 ", 42}, {"12abc", 12}, {"abc", 0}, {"-7", -7}, {"", 0}, {"+5", 5}};
  for (const auto& c : intCases) {
    store.SetString(g, QStringLiteral("i"), c.stored);
    EXPECT_EQ(store.GetInteger(g, QStringLiteral("i"), 99), c.expected) << c.stored.toStdString();
  }
  // The default is returned only when the key is absent.
  EXPECT_EQ(store.GetInteger(g, QStringLiteral("absent"), 99), 99);
  EXPECT_EQ(store.GetInteger(g, QStringLiteral("absent"), -3), -3);

  struct TBoolCase { QString stored; bool expected; } boolCases[] = {
      {"1", true}, {"0", false}, {"true", false}, {"yes", false}, {" 1", false}, {"", false}, {"2", false}};
  for (const auto& c : boolCases) {
    store.SetString(g, QStringLiteral("b"), c.stored);
    EXPECT_EQ(store.GetBool(g, QStringLiteral("b"), true), c.expected) << c.stored.toStdString();
  }
  EXPECT_TRUE(store.GetBool(g, QStringLiteral("absent"), true));
  EXPECT_FALSE(store.GetBool(g, QStringLiteral("absent"), false));

  // SetBool stores "1" or "0".
  store.SetBool(g, QStringLiteral("sb"), true);
  EXPECT_EQ(store.GetString(g, QStringLiteral("sb"), QString()), QStringLiteral("1"));
  store.SetBool(g, QStringLiteral("sb"), false);
  EXPECT_EQ(store.GetString(g, QStringLiteral("sb"), QString()), QStringLiteral("0"));

  // An empty stored value is still a present key, so the default is not used.
  store.SetString(g, QStringLiteral("empty"), QString());
  EXPECT_EQ(store.GetString(g, QStringLiteral("empty"), QStringLiteral("default")), QString());
}

TEST_F(TMConfTest, TimesRoundTripAndBadTimeThrows) {
  TMConf store(path_);
  const QString g = QStringLiteral("g");
  // SetTime writes zero-padded hh:mm:ss; GetTime returns the default for an absent key but throws
  // std::invalid_argument for text it cannot parse.
  store.SetTime(g, QStringLiteral("t"), QTime(13, 5, 9));
  EXPECT_EQ(store.GetString(g, QStringLiteral("t"), QString()), QStringLiteral("13:05:09"));
  EXPECT_EQ(store.GetTime(g, QStringLiteral("t"), QTime(0, 0)), QTime(13, 5, 9));
  EXPECT_EQ(store.GetTime(g, QStringLiteral("absent"), QTime(1, 2, 3)), QTime(1, 2, 3));
  store.SetString(g, QStringLiteral("bad"), QStringLiteral("noon"));
  EXPECT_THROW(store.GetTime(g, QStringLiteral("bad"), QTime(0, 0)), std::invalid_argument);
  // SetDate writes month/day/two-digit year without leading zeros.
  store.SetDate(g, QStringLiteral("d"), QDate(2024, 3, 9));
  EXPECT_EQ(store.GetString(g, QStringLiteral("d"), QString()), QStringLiteral("3/9/24"));
}

// While saving is off, Save writes nothing and SaveOn does not flush by itself; the changed value
// reaches the file only at the next Save.
TEST_F(TMConfTest, SaveOffKeepsFileUntilSaveOn) {
  TMConf store(path_);
  store.SetString(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("1"));
  ASSERT_TRUE(store.Save());
  const QByteArray before = ReadBytes(path_);
  store.SaveOff();
  store.SetString(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("2"));
  store.Save();
  EXPECT_EQ(ReadBytes(path_), before);
  store.SaveOn();
  EXPECT_EQ(ReadBytes(path_), before);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadBytes(path_), QByteArray("[g]\r\nk=2\r\n\r\n"));
}

// With autoSave set before Load, loading does not rewrite the file and autoSave stays on; the
// first SetString afterwards saves at once, turning LF line ends into CR LF and adding the group's
// blank line.
TEST_F(TMConfTest, AutoSaveWritesEverySetButNotDuringLoad) {
  WriteBytes(path_, "[g]\nk=1\nj=2\n");
  TMConf store(path_);
  store.autoSave = true;
  ASSERT_TRUE(store.Load());
  EXPECT_TRUE(store.autoSave);
  EXPECT_EQ(ReadBytes(path_), QByteArray("[g]\nk=1\nj=2\n"));  // untouched by the load itself
  store.SetString(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("3"));
  EXPECT_EQ(ReadBytes(path_), QByteArray("[g]\r\nk=3\r\nj=2\r\n\r\n"));
}

// Saving over a file without write permission returns false and shows one error dialog with "IO
// error - " and the path; the file keeps its bytes and the store keeps the new value in memory.
TEST_F(TMConfTest, ReadOnlyFileShowsErrorAndKeepsOldContent) {
  WriteBytes(path_, "[g]\r\nk=old\r\n\r\n");
  ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  TMConf store(path_);
  ASSERT_TRUE(store.Load());
  store.SetString(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("new"));
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("IO error - ") + path_);
  EXPECT_EQ(boxes_->shown[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(ReadBytes(path_), QByteArray("[g]\r\nk=old\r\n\r\n"));
  EXPECT_EQ(store.GetString(QStringLiteral("g"), QStringLiteral("k"), QString()), QStringLiteral("new"));
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Save does not create missing parent folders: it fails with the same error dialog and no file
// appears.
TEST_F(TMConfTest, SaveIntoMissingFolderShowsError) {
  const QString path = dir_.filePath(QStringLiteral("missing/sub/test.ini"));
  TMConf store(path);
  store.SetString(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("IO error - ") + path);
  EXPECT_FALSE(QFile::exists(path));
}

// Loading a missing file creates it empty and leaves the store with no groups.
TEST_F(TMConfTest, LoadCreatesMissingFile) {
  TMConf store(path_);
  ASSERT_TRUE(store.Load());
  EXPECT_TRUE(QFile::exists(path_));
  EXPECT_EQ(ReadBytes(path_), QByteArray());
  EXPECT_TRUE(store.GetGroups().isEmpty());
}

// When the missing file cannot be created, Load returns false after one error dialog, and the
// store still answers reads with their defaults.
TEST_F(TMConfTest, MissingFileThatCannotBeCreatedShowsErrorWithoutCrash) {
  const QString path = dir_.filePath(QStringLiteral("missing/test.ini"));
  TMConf store(path);
  EXPECT_FALSE(store.Load());
  ASSERT_EQ(boxes_->shown.size(), 1);
  EXPECT_EQ(boxes_->shown[0].text, QStringLiteral("IO error - ") + path);
  EXPECT_EQ(store.GetString(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(TMConfTest, UnreadableFileIsNeverOverwritten) {
  // A folder in place of the file: it exists, yet cannot be read as a file.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("test.ini")));
  TMConf store(path_);
  // A path that exists but cannot be read as a file makes Load fail and leaves enabled false; the
  // folder at the path survives.
  EXPECT_FALSE(store.Load());
  EXPECT_FALSE(store.enabled);
  EXPECT_TRUE(QFileInfo(path_).isDir());
}

TEST_F(TMConfTest, PrivateStoreKeepsOwnerOnlyMode) {
  WriteBytes(path_, "[g]\r\npass_1=secret\r\n");
  ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));
  TMConf store(path_);
  // A private store narrows the file to owner read and write on Load, and again on Save after the
  // mode was widened; a file it creates on Load gets the same mode.
  store.SetPrivate(true);
  ASSERT_TRUE(store.Load());
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther;
  // Only the owner, group and other read/write bits are compared, so other mode bits do not affect
  // the check.
  EXPECT_EQ(QFile::permissions(path_) & (ownerOnly | others), ownerOnly);
  ASSERT_TRUE(QFile::setPermissions(path_, ownerOnly | QFileDevice::ReadOther));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(QFile::permissions(path_) & (ownerOnly | others), ownerOnly);

  const QString fresh = dir_.filePath(QStringLiteral("fresh.ini"));
  TMConf created(fresh);
  created.SetPrivate(true);
  ASSERT_TRUE(created.Load());
  EXPECT_EQ(QFile::permissions(fresh) & (ownerOnly | others), ownerOnly);
}

// DeleteKey and DeleteGroup match names case-insensitively; deleting a key in a group that does
// not exist creates that group empty, and Save writes it.
TEST_F(TMConfTest, DeleteKeyAndGroup) {
  TMConf store(path_);
  store.SetString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1"));
  store.SetString(QStringLiteral("a"), QStringLiteral("j"), QStringLiteral("2"));
  store.SetString(QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("3"));
  store.DeleteKey(QStringLiteral("A"), QStringLiteral("K"));
  store.DeleteKey(QStringLiteral("c"), QStringLiteral("k"));  // creates group c
  store.DeleteGroup(QStringLiteral("B"));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadBytes(path_), QByteArray("[a]\r\nj=2\r\n\r\n[c]\r\n\r\n"));
}
} // namespace
