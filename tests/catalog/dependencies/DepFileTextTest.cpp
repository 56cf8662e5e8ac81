// SPDX-License-Identifier: GPL-3.0-or-later
// Source files opened from the dependency tree keep their bytes: encoding, byte-order mark,
// line breaks and tabs.
#include "catalog/dependencies/DepFileText.h"

#include "support/CaseName.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray DepFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct TDepKeepCase {
  const char* name;
  QByteArray bytes;
};
class DepFileTextKeepTest : public ::testing::TestWithParam<TDepKeepCase> {};

TEST_P(DepFileTextKeepTest, UnchangedTextSavesTheSameBytesAndEditsKeepTheForm) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("f.sql"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().bytes);
  file.close();
  QString error;
  std::optional<TDepFileText> text = TDepFileText::Load(path, error);
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->EditorText().contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
  // The editor text written back as it came: byte for byte, whatever the editor made of it.
  QString crLf = text->EditorText();
  ASSERT_TRUE(text->Save(crLf));
  EXPECT_EQ(DepFileBytes(path), GetParam().bytes);
  // An edit keeps the line breaks and the encoding of the file.
  ASSERT_TRUE(text->Save(crLf + QStringLiteral("x\r\n")));
  QByteArray expected = GetParam().bytes;
  const QByteArray lineBreak = expected.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
  EXPECT_EQ(DepFileBytes(path), expected + "x" + lineBreak);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DepFileTextKeepTest,
    ::testing::Values(TDepKeepCase{"lf_with_tabs", QByteArray("select\t*\nfrom\torders\n")},
                      TDepKeepCase{"latin1", QByteArray("-- \xFA\x64\x61je\r\nselect 1\r\n")},
                      TDepKeepCase{"utf8_with_bom", QByteArray("\xEF\xBB\xBF-- \xC3\xBA\n")}),
    TCaseName());

TEST(DepFileTextTest, LatinOneFileGetsUtf8OnlyForCharactersItCannotHold) {
  TDepFileText text = TDepFileText::FromBytes(QStringLiteral("x"), QByteArray("\xFA\n"));
  EXPECT_TRUE(text.IsLatin1());
  EXPECT_EQ(text.EditorText(), QStringLiteral("\u00FA\r\n"));
  EXPECT_EQ(text.BytesFor(QStringLiteral("\u00E9\r\n")), QByteArray("\xE9\n"));
  EXPECT_EQ(text.BytesFor(QStringLiteral("\u010D\r\n")), QByteArray("\xC4\x8D\n"));
}

TEST(DepFileTextTest, AFailedWriteKeepsTheFile) {
  // A file that reads well where no file can be written (also for root): the kernel's own.
  const QString path = QStringLiteral("/proc/version");
  const QByteArray before = DepFileBytes(path);
  QString error;
  std::optional<TDepFileText> text = TDepFileText::Load(path, error);
  ASSERT_TRUE(text) << error.toStdString();
  EXPECT_FALSE(text->Save(QStringLiteral("new\r\n")));
  EXPECT_EQ(DepFileBytes(path), before);
  EXPECT_EQ(text->BytesFor(text->EditorText()), before);  // still the text it read
}
} // namespace
