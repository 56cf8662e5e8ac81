// SPDX-License-Identifier: GPL-3.0-or-later
// The text rules of a transfer: lines split at any break, the progress after "d:", the form
// fields fully percent-encoded and the relay's JSON read as strings or numbers.
#include "query/transfer/TransferText.h"

#include "support/CaseName.h"

#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
TEST(TransferText, LinesSplitAtEveryKindOfBreak) {
  // Empty text counts as one line.
  EXPECT_EQ(TransferLineCount(QString()), 1);
  // \r\n, \n and a lone \r each count as one break, so this text has four lines.
  EXPECT_EQ(TransferLineCount(QStringLiteral("a\r\nb\nc\rd")), 4);
  // A trailing break adds an empty last line.
  EXPECT_EQ(TransferLineCount(QStringLiteral("a\r\n")), 2);
  const QString text = QStringLiteral("a\r\n\r\nc");
  EXPECT_EQ(TransferLine(text, 1), QStringLiteral("a"));
  EXPECT_EQ(TransferLine(text, 2), QString());
  EXPECT_EQ(TransferLine(text, 3), QStringLiteral("c"));
}

struct TProgressCase {
  const char* name;
  const char* answer;
  int progress;
};

class TransferProgressRead : public ::testing::TestWithParam<TProgressCase> {};

TEST_P(TransferProgressRead, NumberAfterDColon) {
  EXPECT_EQ(TransferProgress(QString::fromUtf8(GetParam().answer)), GetParam().progress);
}

// -1 means no progress: "d:" is missing or the number is negative. Blanks after the colon are
// skipped, no digits read as 0, and only the first "d:" counts.
INSTANTIATE_TEST_SUITE_P(Cases, TransferProgressRead,
                         ::testing::Values(TProgressCase{"none", "ok", -1}, TProgressCase{"plain", "d:3", 3},
                                           TProgressCase{"inside text", "ok d:12 lines", 12},
                                           TProgressCase{"blank before the number", "d: 7", 7},
                                           TProgressCase{"no number reads as 0", "d:x", 0},
                                           TProgressCase{"negative is none", "d:-4", -1},
                                           TProgressCase{"first d: counts", "d:2 d:9", 2}),
                         TCaseName());

TEST(TransferText, FormFieldsArriveAsTheyWere) {
  const TTransferFields fields{{QStringLiteral("t"), QStringLiteral("a+b & c=%20 'x'\tľščť ü")}, {QStringLiteral("i"), QStringLiteral("1")}};
  const QByteArray body = TransferForm(fields);
  // Spaces are encoded as %20, not as '+', so a '+' in the text cannot be read back as a space.
  EXPECT_FALSE(body.contains('+'));
  EXPECT_FALSE(body.contains(' '));
  // The only '&' left is the separator between the two fields; the one in the value is encoded.
  EXPECT_EQ(body.count('&'), 1);
  const QList<QByteArray> pairs = body.split('&');
  // mid(2) skips "t=", and decoding the rest gives the original value back.
  EXPECT_EQ(QUrl::fromPercentEncoding(pairs[0].mid(2)), fields[0].second);
  EXPECT_EQ(pairs[1], QByteArrayLiteral("i=1"));
}

TEST(TransferText, JsonMembersReadAsStringsOrNumbers) {
  QJsonObject object;
  ASSERT_TRUE(ReadJsonObject(QStringLiteral(R"({"a":"x","b":12,"c":2.5,"d":null,"e":[1]})"), object));
  QString text;
  EXPECT_TRUE(JsonText(object, QStringLiteral("a"), text));
  EXPECT_EQ(text, QStringLiteral("x"));
  // The number 12 reads as "12" and 2.5 as "2.5".
  EXPECT_TRUE(JsonText(object, QStringLiteral("b"), text));
  EXPECT_EQ(text, QStringLiteral("12"));
  EXPECT_TRUE(JsonText(object, QStringLiteral("c"), text));
  EXPECT_EQ(text, QStringLiteral("2.5"));
  // A null, an array or a missing member gives false.
  for (const char* name : {"d", "e", "missing"}) EXPECT_FALSE(JsonText(object, QString::fromUtf8(name), text)) << name;
  // Text that is not JSON fails, and so does JSON whose top level is an array.
  EXPECT_FALSE(ReadJsonObject(QStringLiteral("<html>"), object));
  EXPECT_FALSE(ReadJsonObject(QStringLiteral("[1]"), object));
}

TEST(TransferText, ALongAnswerIsCutReadably) {
  EXPECT_EQ(ReadableAnswer(QStringLiteral("  short \n")), QStringLiteral("short"));
  // 5000 characters are cut to at most 501, ending with an ellipsis.
  const QString cut = ReadableAnswer(QString(5000, QLatin1Char('x')));
  EXPECT_LE(cut.size(), 501);
  EXPECT_TRUE(cut.endsWith(QStringLiteral("…")));
}
}  // namespace
