// SPDX-License-Identifier: GPL-3.0-or-later
// Source files of the dependency search: masks, whole-word matching, lazy folders, links,
// encodings and stopping.
#include "DepFakeSource.h"

#include "catalog/dependencies/DepFolderWalk.h"
#include "catalog/dependencies/DepMasks.h"
#include "catalog/dependencies/DepTree.h"
#include "foundation/text/StrUtils.h"
#include "support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Parent folders are made first. A failing ASSERT here leaves only this helper, not the calling
// test. The QFile destructor closes the file.
void DepWriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Masks are split on ';', trimmed and empty parts dropped, and matched against the whole name in
// any case. Matches returns how many masks fit: "Orders[1].sql" fits "*.sql" and also
// "o?ders[1].*", where "[" is literal, which gives 2. "a.sql.bak" fits none.
TEST(DepMasksTest, SplitTrimmedStarAndQuestionMarkAnyCase) {
  const TDepMasks masks(QStringLiteral(" *.sql; *.TXT ;;o?ders[1].*"));
  EXPECT_EQ(masks.Matches(QStringLiteral("a.SQL")), 1);
  EXPECT_EQ(masks.Matches(QStringLiteral("notes.txt")), 1);
  EXPECT_EQ(masks.Matches(QStringLiteral("Orders[1].sql")), 2);  // "[" is no class
  EXPECT_EQ(masks.Matches(QStringLiteral("orders1.c")), 0);
  EXPECT_EQ(masks.Matches(QStringLiteral("a.sql.bak")), 0);
  // A mask text holding only blanks and separators yields no masks.
  EXPECT_TRUE(TDepMasks(QStringLiteral(" ; ")).IsEmpty());
}

struct TDepWordCase {
  const char* name;
  const char* line;
  bool found;
};
class DepLineWordTest : public ::testing::TestWithParam<TDepWordCase> {};

// For every line, DepLineHasWord must agree with PosExactWord, where a non-zero position means
// found.
TEST_P(DepLineWordTest, AgreesWithPosExactWord) {
  const QString line = QString::fromUtf8(GetParam().line);
  EXPECT_EQ(DepLineHasWord(line, QStringLiteral("ORDERS")), GetParam().found);
  EXPECT_EQ(PosExactWord(QStringLiteral("ORDERS"), line) != 0, GetParam().found);
}

// Underscores and letters, accented ones included, count as part of a word. Backticks and dots
// separate words, and a later whole-word hit is still found after a longer name.
INSTANTIATE_TEST_SUITE_P(Cases, DepLineWordTest,
                         ::testing::Values(TDepWordCase{"plain", "select * from orders;", true},
                                           TDepWordCase{"lower_case", "from Orders o", true},
                                           TDepWordCase{"prefix_of_longer", "from orders_old", false},
                                           TDepWordCase{"suffix_of_longer", "from old_orders", false},
                                           TDepWordCase{"letters_around", "xorders", false},
                                           TDepWordCase{"accented_neighbour", "čorders", false},
                                           TDepWordCase{"quoted", "`orders`.id", true},
                                           TDepWordCase{"second_hit", "orders_old join orders", true}),
                         TCaseName());

// A Latin-1 file is decoded, and "ÚDAJE" matches the lower-case "údaje", so case folding goes
// beyond ASCII. A missing file gives nullopt and an error that names it.
TEST(DepFilesTest, LatinOneAndUtf8LinesAreRead) {
  QTemporaryDir dir;
  const QString latin = dir.filePath(QStringLiteral("latin.sql"));
  DepWriteFile(latin, QByteArray("-- \xE8\xEDslo\nselect * from \xFA" "daje\n"));  // "údaje" in Latin-1
  const std::atomic<bool> stop{false};
  QString error;
  EXPECT_EQ(DepFileHasWord(latin, QStringLiteral("ÚDAJE"), stop, error), std::optional<bool>(true));
  EXPECT_EQ(DepFileHasWord(latin, QStringLiteral("DATA"), stop, error), std::optional<bool>(false));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(DepFileHasWord(dir.filePath(QStringLiteral("none.sql")), QStringLiteral("X"), stop, error), std::nullopt);
  EXPECT_TRUE(error.contains(QStringLiteral("none.sql")));
}

// Layout with the masks "*.sql; *.TXT; o*": orders.sql fits two masks, old.sql mentions only
// orders_old, skip.c fits no mask, app/deep/q.sql holds the word, and empty/deeper/none.sql fits a
// mask but not the word.
class DepFolderTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    source.directory = dir.path();
    source.masks = QStringLiteral("*.sql; *.TXT; o*");
    DepWriteFile(dir.filePath(QStringLiteral("orders.sql")), "insert into orders values (1);\n");
    DepWriteFile(dir.filePath(QStringLiteral("old.sql")), "select 1 from orders_old;\n");
    DepWriteFile(dir.filePath(QStringLiteral("notes.txt")), "line\r\nORDERS are kept\r\n");
    DepWriteFile(dir.filePath(QStringLiteral("skip.c")), "orders\n");
    DepWriteFile(dir.filePath(QStringLiteral("app/deep/q.sql")), "from orders o\n");
    DepWriteFile(dir.filePath(QStringLiteral("empty/deeper/none.sql")), "nothing here\n");
  }
  // The top-level "Dependent source files" group, expanded, and its directory node.
  TDepNode& Directory() {
    // String mode for "orders". The root's first child is the source-files group, and expanding it
    // yields one node for source.directory.
    tree.Open(TDepMode::String, QStringLiteral("orders"));
    TDepNode& group = *tree.Root().Child(0);
    tree.Expand(group, source);
    return *group.Child(0);
  }

  QTemporaryDir dir;
  TDepFakeSource source;
  TDepTree tree;
};

TEST_F(DepFolderTreeTest, FoldersLoadLazilyAndFilesMatchByMaskAndWord) {
  TDepNode& root = Directory();
  EXPECT_EQ(root.text, dir.path());
  // Before loading, the directory node holds one child carrying the group's text, and NeedsLoad is
  // true.
  EXPECT_TRUE(TDepTree::NeedsLoad(root));
  EXPECT_EQ(DepTexts(root), QStringList{"Dependent source files"});
  tree.Expand(root, source);
  // Folders first, each unloaded; "orders.sql" matches two masks; "old.sql" names orders_old.
  EXPECT_EQ(DepTexts(root), (QStringList{"app", "empty", "notes.txt", "orders.sql", "orders.sql"}));
  EXPECT_TRUE(TDepTree::NeedsLoad(*root.Child(0)));
  // PathOf rebuilds the full disk path from the node chain.
  EXPECT_EQ(tree.PathOf(*root.Child(3)), dir.filePath(QStringLiteral("orders.sql")));

  // A folder with no matching file anywhere below vanishes once expanded, level by level.
  TDepNode& empty = *root.Child(1);
  // Expanding "deeper", whose only file lacks the word, removes it. That leaves "empty" without
  // children, so "empty" is removed as well.
  tree.Expand(empty, source);
  tree.Expand(*empty.Child(0), source);
  EXPECT_EQ(DepTexts(root), (QStringList{"app", "notes.txt", "orders.sql", "orders.sql"}));
}

TEST_F(DepFolderTreeTest, MatchlessFoldersVanishUpToTheGroup) {
  // No file fits this mask, yet folders are still listed because they are loaded lazily.
  source.masks = QStringLiteral("*.none");
  TDepNode& root = Directory();
  tree.Expand(root, source);
  ASSERT_EQ(DepTexts(root), (QStringList{"app", "empty"}));
  // After "empty" is expanded, its one sub-folder is still unloaded, so "empty" stays until that
  // sub-folder is expanded and found empty.
  tree.Expand(*root.Child(1), source);  // "empty": its one sub-folder stays unloaded
  tree.Expand(*root.Child(1)->Child(0), source);
  tree.Expand(*root.Child(0), source);
  tree.Expand(*root.Child(0)->Child(0), source);
  // Once every folder has gone, the directory node goes, and with it the group. The root is left
  // with no children.
  EXPECT_EQ(tree.Root().ChildCount(), 0);  // the group itself went with its last folder
}

TEST_F(DepFolderTreeTest, ReloadEndsDespiteALinkLoop) {
  // The link inside app points back at the top folder, making a cycle that ExpandAll has to
  // survive without stopping.
  ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("app/loop"))));
  tree.Open(TDepMode::String, QStringLiteral("orders"));
  const TDepExpansion result = tree.ExpandAll(source);
  EXPECT_FALSE(result.stopped);
  tree.DeleteCut();
  TDepNode& root = *tree.Root().Child(0)->Child(0);
  // After DeleteCut the loop link leaves no node behind: app holds only deep, and the matchless
  // "empty" is gone.
  EXPECT_EQ(DepTexts(root), (QStringList{"app", "notes.txt", "orders.sql", "orders.sql"}));
  EXPECT_EQ(DepTexts(*root.Child(0)), QStringList{"deep"});
}

TEST_F(DepFolderTreeTest, StopMidWalkLeavesTheFolderUnloaded) {
  TDepNode& root = Directory();
  // Stop is set before the walk starts, so the expansion reports stopped and leaves the folder to
  // be loaded on a later expand.
  source.stop = true;
  const TDepExpansion result = tree.Expand(root, source);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(TDepTree::NeedsLoad(root));
}

TEST_F(DepFolderTreeTest, AnUnreadableFileIsReportedAndTheTreeKeepsWhatItHas) {
  const QString locked = dir.filePath(QStringLiteral("zz.sql"));
  DepWriteFile(locked, "orders\n");
  // With only write permission the file cannot be read. Where this user can still read it, the
  // test skips.
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  QFile probe(locked);
  if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "files stay readable for this user";
  TDepNode& root = Directory();
  const TDepExpansion result = tree.Expand(root, source);
  EXPECT_TRUE(result.error.contains(QStringLiteral("zz.sql")));
  // The error names zz.sql, and the listing is what it would be without that file: the other
  // entries are kept.
  EXPECT_EQ(DepTexts(root), (QStringList{"app", "empty", "notes.txt", "orders.sql", "orders.sql"}));
}
} // namespace
