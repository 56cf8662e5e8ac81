// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the main window.
#include "data/TFileCatcher.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Writes the bytes to a file with the given name in the temporary directory and returns its full
// path. A file that cannot be opened fails the test without stopping it.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
  const QString path = dir.filePath(QLatin1String(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

TEST(TFileCatcherTest, KeepsLocalFilesAndThePoint) {
  QMimeData drop;
  // Of the three addresses only the two local files count; the https one is dropped. The kept list
  // is therefore a.sql, then "b c.sql" at index 1, with the space in the name kept.
  drop.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.sql")), QUrl(QStringLiteral("https://example.com/x.sql")),
                QUrl::fromLocalFile(QStringLiteral("/tmp/b c.sql"))});
  const TFileCatcher catcher(drop, QPoint(5, 7));
  EXPECT_EQ(catcher.GetFileCount(), 2);
  EXPECT_EQ(catcher.GetFile(1), QStringLiteral("/tmp/b c.sql"));
  // An index past the end gives an empty string rather than failing.
  EXPECT_EQ(catcher.GetFile(2), QString());
  EXPECT_EQ(catcher.GetPoint(), QPoint(5, 7));
}

TEST(TFileCatcherTest, OneFileOpensAtOnceSeveralAfterConfirmation) {
  // Platform takes ownership of the scripted boxes, so the raw pointer is kept first. It is used
  // to queue answers and to read what was shown.
  auto scripted = std::make_unique<TScriptedMessageBoxes>();
  TScriptedMessageBoxes* boxes = scripted.get();
  Platform().setMessageBoxes(std::move(scripted));
  QTemporaryDir dir;
  const QString one = WriteFile(dir, "one.sql", "SELECT 'ľ';\n");
  const QString two = WriteFile(dir, "two.sql", "SELECT 2;\r\n");
  QStringList tabs;
  const TOpenInQueryTab open = [&tabs](const QString& text, const QString& fileName) { tabs << fileName + QLatin1Char('=') + text; };
  // A single file opens straight away without a question. Its text arrives byte for byte,
  // including the non-ASCII character and the final newline.
  EXPECT_EQ(OpenDroppedFiles({one}, open), 1);
  EXPECT_EQ(tabs, QStringList{one + QStringLiteral("=SELECT 'ľ';\n")});
  EXPECT_TRUE(boxes->shown.isEmpty());

  // With more than one file a question comes first. Answering No opens nothing, and the question
  // names the files, at least the second one.
  boxes->queueAnswer(mrNo);
  EXPECT_EQ(OpenDroppedFiles({one, two}, open), 0);
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown[0].text.contains(two));
  // Yes confirms the three files. The missing one is reported in a message answered with Ok, and
  // the two that exist open, which brings the tab count to three.
  boxes->queueAnswer(mrYes);
  boxes->queueAnswer(mrOk);
  EXPECT_EQ(OpenDroppedFiles({one, dir.filePath(QStringLiteral("missing.sql")), two}, open), 2);
  EXPECT_EQ(tabs.size(), 3);
  EXPECT_TRUE(boxes->shown.last().text.contains(QStringLiteral("missing.sql")));
}
} // namespace
