// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/SchemaPage.h"

#include "ScriptLiteral.h"
#include "support/CaseName.h"

#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// The fixed time passed to every page built here.
const QDateTime kAt{QDate(2024, 1, 5), QTime(10, 20, 30)};

// A text and its expected escaped content.
struct TStringCase {
  const char* name;
  QString text;
  QString content;
};

class ScriptStringContentCases : public ::testing::TestWithParam<TStringCase> {};

TEST_P(ScriptStringContentCases, EscapesWhatWouldEndTheStringOrTheElement) {
  EXPECT_EQ(ScriptStringContent(GetParam().text), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptStringContentCases,
    ::testing::Values(TStringCase{"plain name", "order_items", "order_items"},
                      TStringCase{"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
                      TStringCase{"line breaks and tab", "a\r\nb\tc", "a\\r\\nb\\tc"},
                      TStringCase{"end of element", "</script>", "\\u003c/script\\u003e"},
                      TStringCase{"control character", QString(QChar(1)), "\\u0001"},
                      TStringCase{"line separator", QString(QChar(0x2028)), "\\u2028"},
                      TStringCase{"accents stay", QStringLiteral("Zákazník ´"), QStringLiteral("Zákazník ´")}),
    TCaseName());

TEST(SchemaPage, PlainNamesGiveTheArrayTextExactly) {
  // A double quote in a table description turns into "´" (U+00B4).
  TSchemaPageTable orders{"orders", "Placed \"orders\"", {}, {}};
  orders.refs.push_back({"order_items", "", "fk_items", "order_id", "id", "order_id", "id"});
  orders.refsr.push_back({"customers", "", "fk_cust", "customer_id", "id", "customer_id", "id (Key)"});
  const TSchemaPageTable notes{"notes", "", {}, {}};
  // Entry keys are quoted, while keys inside ref objects are not. Every entry, the last one
  // included, ends in ", \r\n", and an empty refs or refsr is left out.
  EXPECT_EQ(SchemaPageArray({orders, notes}),
            QStringLiteral("var arr_tables = [{\"id\":\"orders\" , \"desc\":\"Placed ´orders´\" "
                           ", \"refs\": [{id: \"order_items\", desc: \"\", fk: \"fk_items\", cols: \"order_id\", "
                           "colsr: \"id\", cols_desc: \"order_id\", colsr_desc: \"id\"}]"
                           ", \"refsr\": [{id: \"customers\", desc: \"\", fk: \"fk_cust\", cols: \"customer_id\", "
                           "colsr: \"id\", cols_desc: \"customer_id\", colsr_desc: \"id (Key)\"}]}, \r\n"
                           "{\"id\":\"notes\" , \"desc\":\"\" }, \r\n];"));
}

TEST(SchemaPage, HostileTextsComeBackAsTheyWereAndCannotLeaveTheScript) {
  const QString hostile = QStringLiteral("say \"hi\" \\ back\r\nnext </script><script>x()</script>");
  const QString hostileName = QStringLiteral("t</script>\"\\");
  TSchemaPageTable table{hostileName, hostile, {}, {}};
  table.refs.push_back({hostileName, hostile, "fk\"1", "a, b", "c</script>", hostile, "d"});
  // The database name is HTML-escaped in the title.
  const QString page = SchemaPageText(QStringLiteral("shop <&> \"main\""), kAt, QStringLiteral("js/database_schema.js"), {table});
  // One closing tag ends the external script element and one the inline array. Escaping keeps
  // every hostile "</script>" from adding another.
  EXPECT_EQ(page.count(QStringLiteral("</script>")), 2);
  EXPECT_TRUE(page.contains(QStringLiteral("generated from the shop &lt;&amp;&gt; &quot;main&quot; database on ")));

  // The desc fields, including a ref's desc and cols_desc, come back with each quote turned into
  // "´". id, fk and colsr come back exactly as given.
  QString described = hostile;
  described.replace(QLatin1Char('"'), QChar(0x00B4));
  const QJsonArray array = ReadScriptArray(page);
  ASSERT_EQ(array.size(), 1);
  const QJsonObject entry = array[0].toObject();
  EXPECT_EQ(entry[QStringLiteral("id")].toString(), hostileName);
  EXPECT_EQ(entry[QStringLiteral("desc")].toString(), described);
  const QJsonObject ref = entry[QStringLiteral("refs")].toArray()[0].toObject();
  EXPECT_EQ(ref[QStringLiteral("id")].toString(), hostileName);
  EXPECT_EQ(ref[QStringLiteral("desc")].toString(), described);
  EXPECT_EQ(ref[QStringLiteral("fk")].toString(), QStringLiteral("fk\"1"));
  EXPECT_EQ(ref[QStringLiteral("colsr")].toString(), QStringLiteral("c</script>"));
  EXPECT_EQ(ref[QStringLiteral("cols_desc")].toString(), described);
  // An empty refsr list is left out of the entry.
  EXPECT_FALSE(entry.contains(QStringLiteral("refsr")));
}

TEST(SchemaPage, TheTitleCarriesTheScriptedTimeAndTheLinesEndWithCrLf) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QString page = SchemaPageText(QStringLiteral("shop"), kAt, QStringLiteral("https://x.example/js/database_schema.js"), {});
  const QStringList lines = page.split(QStringLiteral("\r\n"));
  // Splitting a text that ends in CRLF leaves one empty part at the end, so 19 lines give 20
  // parts.
  ASSERT_EQ(lines.size(), 20);  // 19 lines, each ended
  EXPECT_TRUE(lines.last().isEmpty());
  // No LF appears without a CR before it.
  EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
  EXPECT_EQ(lines[0], QStringLiteral("<html><head><title>generated from the shop database on 1/5/24 10:20:30</title>"
                                     "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />   "
                                     "<script src=\"https://x.example/js/database_schema.js\"></script></head><body><style>"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("* {box-sizing: border-box; font-family: Arial, Helvetica, sans-serif}"
                                                 ".m_tables, .m_diagram")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("cursor: pointer;}  div.code {     margin-left: calc(10%);")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("     content: '\\a0';     background-color: rgb(235,235,235); }")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" }")));
  EXPECT_EQ(lines[2], QStringLiteral("</style>"));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("<link rel=\"icon\" type=\"image/svg+xml\" href=\"data:image/svg+xml;utf8,<svg ")));
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral("</svg>\">")));
  // The six quotes are those of the rel, type and href attributes.
  EXPECT_EQ(lines[3].count(QLatin1Char('"')), 6);  // the SVG's own quotes are written as &quot;
  // Parts 4 to 15 are the page body with no tables; part 15 is an empty line.
  EXPECT_EQ(lines.mid(4, 12), (QStringList{"<div class=\"m_tables\">", "<ul>", "</ul>", "</div><div class=\"m_diagram\">",
                                           "<table>",
                                           "<tr><th class=\"t t1\"></th><th class=\"ts\"></th><th class=\"t t2\"></th></tr>",
                                           "</table>", "<div class=\"code\"></div>", "</div><div class=\"m_referenc\">",
                                           "<ul></ul>", "</div>", ""}));
  // With no tables the array is empty, with no separator inside.
  EXPECT_EQ(lines[16], QStringLiteral("<script>var arr_tables = [];</script>"));
  EXPECT_EQ(lines.mid(17, 2), (QStringList{"</body>", "</html>"}));
  QLocale::setDefault(before);
}

TEST(SchemaPage, TheScriptComesFromBesideThePageUnlessASiteIsSet) {
  // An empty site gives the path beside the page. Otherwise the site is joined to
  // "js/database_schema.js" with one slash, even when the site already ends in one.
  EXPECT_EQ(SchemaScriptSrc(QString()), QStringLiteral("js/database_schema.js"));
  EXPECT_EQ(SchemaScriptSrc(QStringLiteral("https://cdn.example")), QStringLiteral("https://cdn.example/js/database_schema.js"));
  EXPECT_EQ(SchemaScriptSrc(QStringLiteral("https://cdn.example/")), QStringLiteral("https://cdn.example/js/database_schema.js"));
  // The script address is HTML-escaped inside the src attribute.
  const QString page = SchemaPageText(QStringLiteral("x"), kAt, QStringLiteral("https://a.example/?q=\"><b>"), {});
  EXPECT_TRUE(page.contains(QStringLiteral("src=\"https://a.example/?q=&quot;&gt;&lt;b&gt;\"")));
}
}  // namespace
