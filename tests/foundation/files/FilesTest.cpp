// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/Files.h"
#include "support/TestText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fails the calling test if the file cannot be opened or not every byte is written.
void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(content), content.size());
}

// Returns empty bytes for a file that cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// setFileTime needs an open file, and a read-only open is used here.
void setModified(const QString& path, const QDateTime& time) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Deterministic bytes whose pattern also shifts every 4096 bytes, so a block written at the wrong
// offset changes the content: byte 0 is 0, and byte 4096 is (28672 + 1) & 0xFF = 1, though 4096 *
// 7 alone would give 0 again.
QByteArray sampleContent(int size) {
  QByteArray data(size, '\0');
  for (int i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  return data;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old state is captured before the change; had_ tells an unset variable from one set to
  // empty, so the destructor unsets rather than leaving it empty, and a null value means unset for
  // the scope.
  ScopedEnv(const char* name, const QByteArray* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) qputenv(name, *value);
    else qunsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// The time carries milliseconds, so copied modification times are compared down to the
// millisecond.
const QDateTime kOldTime(QDate(2020, 3, 4), QTime(5, 6, 7, 890));
} // namespace

// GetAppDataFolder takes XDG_CONFIG_HOME only when it is an absolute path; unset or relative falls
// back to ~/.config, and GetLnkName for "AppData" gives the same folder.
TEST(Files, AppDataFolderFollowsXdgConfigHome) {
  const QByteArray custom = "/tmp/kestrel-xdg-test";
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", &custom);
    EXPECT_EQ(GetAppDataFolder(), "/tmp/kestrel-xdg-test");
    EXPECT_EQ(GetLnkName(QStringLiteral("AppData"), false), "/tmp/kestrel-xdg-test");
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GetAppDataFolder(), QDir::homePath() + "/.config");
  }
  {
    const QByteArray relative = "relative/config";
    ScopedEnv xdg("XDG_CONFIG_HOME", &relative);
    EXPECT_EQ(GetAppDataFolder(), QDir::homePath() + "/.config");
  }
}

// KESTREL_HOME wins over the XDG folder and loses its trailing separator; without it the path is
// the kestrel subfolder of the config folder.
TEST(Files, AppDataPathIsKestrelHomeOrTheKestrelConfigFolder) {
  const QByteArray home = "/tmp/kestrel-home-test/";
  const QByteArray custom = "/tmp/kestrel-xdg-test";
  ScopedEnv xdg("XDG_CONFIG_HOME", &custom);
  {
    ScopedEnv kestrelHome("KESTREL_HOME", &home);
    EXPECT_EQ(AppDataPath(), "/tmp/kestrel-home-test");  // no trailing separator
  }
  {
    ScopedEnv kestrelHome("KESTREL_HOME", nullptr);
    EXPECT_EQ(AppDataPath(), "/tmp/kestrel-xdg-test/kestrel");
  }
}

// GetPersonalFolder is the documents location, or home when that is empty; GetLnkName gives "" for
// "Personal" with true and for "Desktop".
TEST(Files, PersonalFolderIsTheDocumentsFolderOrHome) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(GetPersonalFolder(), documents.isEmpty() ? QDir::homePath() : documents);
  EXPECT_FALSE(GetPersonalFolder().isEmpty());
  EXPECT_EQ(GetLnkName(QStringLiteral("Personal"), false), GetPersonalFolder());
  EXPECT_EQ(GetLnkName(QStringLiteral("Personal"), true), "");
  EXPECT_EQ(GetLnkName(QStringLiteral("Desktop"), false), "");
}

TEST(Files, SafeFileNameKeepsOrdinaryNamesAndEncodesTheRest) {
  // SafeFileName percent-encodes with two uppercase hex digits the separators, control characters,
  // "%" itself, and names made of only one or two dots; longer dot runs and non-ASCII letters
  // stay, and encoding "%" keeps "a%2Fb" apart from an encoded slash.
  struct { QString in; const char* expected; } cases[] = {
      {q("orders"), "orders"},      {q("Objednávky 2024"), "Objednávky 2024"}, {q("a.b"), "a.b"},
      {q("..."), "..."},            {q("a/b"), "a%2Fb"},            {q("a\\b"), "a%5Cb"},
      {q("."), "%2E"},              {q(".."), "%2E%2E"},            {q("../../etc/passwd"), "..%2F..%2Fetc%2Fpasswd"},
      {q("50%"), "50%25"},          {q("a%2Fb"), "a%252Fb"},        {q("tab\there"), "tab%09here"},
      {q("line\r\n"), "line%0D%0A"}, {QString::fromUtf8("a\0b", 3), "a%00b"}, {q("del\x7f"), "del%7F"},
      {q(""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.in), q(c.expected)) << c.in.toStdString();

  // Whatever the name, the file it names stays directly inside its folder.
  QTemporaryDir dir;
  // For each hostile name, the encoded result must be a single entry whose parent is the temporary
  // folder itself.
  for (const QString& name : {q(".."), q("../x"), q("/etc/passwd"), q("a/../../b"), q("..\\..\\c"), q("x\n/y")}) {
    const QString safe = SafeFileName(name);
    const QFileInfo info(QDir(dir.path()).filePath(safe));
    EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath()) << name.toStdString();
    EXPECT_EQ(info.fileName(), safe);
  }
}

// VelkostSuboru gives the byte size, 0 for an empty file, and -1 for a missing path or a folder.
TEST(Files, VelkostSuboru) {
  QTemporaryDir dir;
  const QString path = dir.filePath("f.bin");
  writeFile(path, sampleContent(5000));
  EXPECT_EQ(VelkostSuboru(path), 5000);
  writeFile(dir.filePath("empty"), QByteArray());
  EXPECT_EQ(VelkostSuboru(dir.filePath("empty")), 0);
  EXPECT_EQ(VelkostSuboru(dir.filePath("missing")), -1);
  EXPECT_EQ(VelkostSuboru(dir.path()), -1);
}

TEST(Files, KopirujDatumCopiesTheModificationTimeAlsoToAReadOnlyTarget) {
  QTemporaryDir dir;
  const QString from = dir.filePath("from");
  const QString to = dir.filePath("to");
  writeFile(from, "a");
  writeFile(to, "b");
  setModified(from, kOldTime);
  // Mode bits only: the "User" flags tell what the running user may do (all of it as root).
  const QFileDevice::Permissions modeBits = ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
  ASSERT_TRUE(QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  // KopirujDatum sets the time even on a target without owner write permission and restores its
  // mode afterwards; if either path is missing it returns false.
  EXPECT_TRUE(KopirujDatum(from, to));
  EXPECT_EQ(QFileInfo(to).lastModified(), kOldTime);
  EXPECT_EQ(QFile::permissions(to) & modeBits, QFileDevice::ReadOwner | QFileDevice::ReadGroup);  // the read-only mark is back
  EXPECT_FALSE(KopirujDatum(dir.filePath("missing"), to));
  EXPECT_FALSE(KopirujDatum(from, dir.filePath("missing")));
}

TEST(Files, FileCopyCopiesContentAndModificationTime) {
  QTemporaryDir dir;
  const QString from = dir.filePath("source.bin");
  // 3 * 4096 + 17 bytes spans several blocks and ends with a partial one.
  const QByteArray content = sampleContent(3 * 4096 + 17);
  writeFile(from, content);
  setModified(from, kOldTime);

  // Every combination of quiet and sync mode must copy the bytes and the modification time and
  // leave no ".part" file; the quiet runs also create the missing "new/deep" folders.
  for (const bool quiet : {true, false}) {
    for (const TCopySync sync : {TCopySync::Now, TCopySync::Later}) {
      // The int value of sync goes into the name, so each of the four copies gets its own target.
      const QString to = dir.filePath((quiet ? "new/deep/copy" : "copy2") + QString::number(int(sync)) + ".bin");
      ASSERT_TRUE(FileCopy(from, to, quiet, {}, sync));
      EXPECT_EQ(readFile(to), content);
      EXPECT_EQ(QFileInfo(to).lastModified(), kOldTime);
      EXPECT_FALSE(QFileInfo::exists(to + ".part"));
    }
  }
  // An existing, read-only target is replaced.
  const QString existing = dir.filePath("existing.bin");
  writeFile(existing, "old content");
  ASSERT_TRUE(QFile::setPermissions(existing, QFileDevice::ReadOwner));
  ASSERT_TRUE(FileCopy(from, existing, true));
  EXPECT_EQ(readFile(existing), content);
  // An empty file copies too.
  writeFile(dir.filePath("empty"), QByteArray());
  ASSERT_TRUE(FileCopy(dir.filePath("empty"), dir.filePath("empty-copy"), true));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("empty-copy")));
  EXPECT_EQ(VelkostSuboru(dir.filePath("empty-copy")), 0);
}

// Each failing source, whether missing, a folder or a read error, must leave the target folder
// empty, hidden entries included.
TEST(Files, FileCopyThatFailsLeavesNoTarget) {
  QTemporaryDir sourceDir;
  QTemporaryDir targetDir;
  const QString to = targetDir.filePath("copy.bin");
  EXPECT_FALSE(FileCopy(sourceDir.filePath("missing"), to, true));
  EXPECT_FALSE(FileCopy(sourceDir.path(), to, true));  // a folder is not a file
  // A source whose reading fails: the process's own memory file cannot be read at offset 0.
  EXPECT_FALSE(FileCopy(QStringLiteral("/proc/self/mem"), to, true));
  EXPECT_FALSE(QFileInfo::exists(to));
  EXPECT_TRUE(QDir(targetDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
      << "no temporary file is left behind";
}

TEST(Files, FileCopyThatFailsPartWayKeepsTheOldTargetAndLeavesNoTemporaryFile) {
  QTemporaryDir sourceDir;
  QTemporaryDir targetDir;
  const QString from = sourceDir.filePath("source.bin");
  // 64 blocks of 4096 bytes give the copy several chances to let events run.
  writeFile(from, sampleContent(64 * 4096));
  const QString to = targetDir.filePath("copy.bin");
  writeFile(to, "previous copy");
  ASSERT_TRUE(QFile::setPermissions(to, QFileDevice::ReadOwner));

  // While the copy lets events run between blocks, the source shrinks under it.
  bool shrunk = false;
  // The zero-delay timer fires only once the non-quiet copy processes events, cutting the source
  // to 100 bytes mid-copy; the copy must then fail, keep the old read-only target, and leave it
  // alone in the folder.
  QTimer::singleShot(0, [&] { shrunk = QFile::resize(from, 100); });
  EXPECT_FALSE(FileCopy(from, to, false));
  EXPECT_TRUE(shrunk);
  EXPECT_EQ(readFile(to), "previous copy");
  EXPECT_FALSE(QFile::permissions(to) & QFileDevice::WriteOwner);  // still read-only
  EXPECT_EQ(QDir(targetDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"copy.bin"});
}

TEST(Files, SkratCestu) {
  // SkratCestu pads a short path with spaces to the length; a long one keeps "/ho" and the file
  // name around "..." for 15 characters, while "abcdefgh" at 4 becomes three characters plus
  // "...", longer than asked.
  struct { const char* path; int length; const char* expected; } cases[] = {
      {"/home/user/documents/file.txt", 15, "/ho.../file.txt"}, {"abc", 6, "abc   "},
      {"abcdef", 6, "abcdef"},  {"abcdefgh", 4, "abc..."}, {"", 2, "  "},
  };
  for (const auto& c : cases) EXPECT_EQ(SkratCestu(q(c.path), c.length), q(c.expected)) << c.path;
}

TEST(Files, PathsSplitAtSlash) {
  // Only "/" separates folders: CestaSuboru gives "" when the only "/" is the first character, and
  // Pripona is the text after the last "." of the name, empty for a trailing dot or a dot only in
  // a folder.
  struct { const char* path; const char* name; const char* folder; const char* noExt; const char* ext; } cases[] = {
      {"/home/u/a.txt", "a.txt", "/home/u", "/home/u/a", "txt"},
      {"a.txt", "a.txt", "", "a", "txt"},
      {"/x/a.tar.gz", "a.tar.gz", "/x", "/x/a.tar", "gz"},
      {"/home/u/", "", "/home/u", "/home/u/", ""},
      {"/a", "a", "", "/a", ""},
      {"/home/u/.config/kestrel/history", "history", "/home/u/.config/kestrel", "/home/u/.config/kestrel/history", ""},
      {"/x/a.", "a.", "/x", "/x/a", ""},
      {"C:\\dir\\a.txt", "C:\\dir\\a.txt", "", "C:\\dir\\a", "txt"},  // "\" is an ordinary character here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OddelSubor(q(c.path)), q(c.name)) << c.path;
    EXPECT_EQ(CestaSuboru(q(c.path)), q(c.folder)) << c.path;
    EXPECT_EQ(BezPripony(q(c.path)), q(c.noExt)) << c.path;
    EXPECT_EQ(Pripona(q(c.path)), q(c.ext)) << c.path;
  }
  EXPECT_EQ(OddelSubor(q("/tmp/Bez mena 1")), "/tmp/Bez mena 1");  // an unsaved editor's name stays whole
}

TEST(Files, FileCopyStopsWhenCancelledAndLeavesNoTarget) {
  QTemporaryDir dir;
  const QString from = dir.filePath("source.bin");
  writeFile(from, sampleContent(64 * 4096));
  const QString to = dir.filePath("copy.bin");
  for (const TCopySync sync : {TCopySync::Now, TCopySync::Later}) {
    int asked = 0;
    // The callback is asked before each block; answering yes on the third call stops the copy,
    // which returns false and leaves only the source, in both sync modes.
    EXPECT_FALSE(FileCopy(from, to, false, [&] { return ++asked == 3; }, sync));
    EXPECT_EQ(asked, 3) << "asked before each block until it answered yes";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"source.bin"});
  }
  // Never cancelled: the copy is whole.
  EXPECT_TRUE(FileCopy(from, to, false, [] { return false; }));
  EXPECT_EQ(readFile(to), readFile(from));
}

TEST(Files, FileCopyReplacesALeftoverPartFile) {
  QTemporaryDir dir;
  const QString from = dir.filePath("source.bin");
  writeFile(from, sampleContent(3 * 65536 + 5));
  const QString to = dir.filePath("copy.bin");
  // A read-only ".part" left from an earlier copy must not block the new one and is gone once the
  // copy succeeds.
  writeFile(to + ".part", "half of an earlier copy, longer than nothing");
  ASSERT_TRUE(QFile::setPermissions(to + ".part", QFileDevice::ReadOwner));
  ASSERT_TRUE(FileCopy(from, to, true, {}, TCopySync::Later));
  EXPECT_EQ(readFile(to), readFile(from));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"copy.bin", "source.bin"}));
}

// SyncFolderFiles succeeds for a folder of plain and hidden files and for a missing folder, and
// fails for a path that is a file.
TEST(Files, SyncFolderFilesWritesAFolderAndAcceptsAMissingOne) {
  QTemporaryDir dir;
  writeFile(dir.filePath("a.zip"), "a");
  writeFile(dir.filePath(".hidden"), "b");
  EXPECT_TRUE(SyncFolderFiles(dir.path()));
  EXPECT_TRUE(SyncFolderFiles(dir.filePath("not there")));
  EXPECT_FALSE(SyncFolderFiles(dir.filePath("a.zip"))) << "a file is not a folder";
}
