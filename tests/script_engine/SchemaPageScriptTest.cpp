// SPDX-License-Identifier: GPL-3.0-or-later
// The schema page's inline script run by a real script engine: whatever the database's
// texts hold, the element's text is one valid script whose array gives them back.
#include "catalog/diagram/SchemaPage.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <gtest/gtest.h>

namespace {
// The text of the page's inline script element (the one without a src attribute).
QString InlineScript(const QString& page) {
  const QString open = QStringLiteral("<script>");
  const qsizetype start = page.indexOf(open);
  if (start < 0) return {};
  const qsizetype end = page.indexOf(QStringLiteral("</script>"), start);
  if (end < 0) return {};
  return page.mid(start + open.size(), end - start - open.size());
}

TEST(SchemaPageScript, TheArrayRunsAndGivesBackHostileTexts) {
  const QString hostile = QStringLiteral("say \"hi\" \\ back\r\nnext </script><script>x()</script> \u2028 \u2029 \x01 ´");
  const QString hostileName = QStringLiteral("t</script>'\"\\\u2028");
  TSchemaPageTable table{hostileName, hostile, {}, {}};
  table.refs.push_back({hostileName, hostile, "fk\"1", "a, b", "c</script>", hostile, "d"});
  table.refsr.push_back({QStringLiteral("p"), QString(), QStringLiteral("fk2"), QStringLiteral("x"), QStringLiteral("y"),
                         QStringLiteral("x"), QStringLiteral("y (Key)")});
  const TSchemaPageTable plain{QStringLiteral("notes"), QString(), {}, {}};
  const QString page = SchemaPageText(QStringLiteral("shop"), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30)),
                                      QStringLiteral("js/database_schema.js"), {table, plain});

  QJSEngine engine;
  const QJSValue result = engine.evaluate(InlineScript(page));
  ASSERT_FALSE(result.isError()) << result.toString().toStdString();
  const QJSValue tables = engine.globalObject().property(QStringLiteral("arr_tables"));
  ASSERT_TRUE(tables.isArray());
  // A trailing comma before "]" adds no element.
  ASSERT_EQ(tables.property(QStringLiteral("length")).toInt(), 2);

  QString described = hostile;
  described.replace(QLatin1Char('"'), QChar(0x00B4));
  const QJSValue first = tables.property(0);
  EXPECT_EQ(first.property(QStringLiteral("id")).toString(), hostileName);
  EXPECT_EQ(first.property(QStringLiteral("desc")).toString(), described);
  const QJSValue ref = first.property(QStringLiteral("refs")).property(0);
  EXPECT_EQ(ref.property(QStringLiteral("id")).toString(), hostileName);
  EXPECT_EQ(ref.property(QStringLiteral("fk")).toString(), QStringLiteral("fk\"1"));
  EXPECT_EQ(ref.property(QStringLiteral("cols")).toString(), QStringLiteral("a, b"));
  EXPECT_EQ(ref.property(QStringLiteral("colsr")).toString(), QStringLiteral("c</script>"));
  EXPECT_EQ(ref.property(QStringLiteral("cols_desc")).toString(), described);
  const QJSValue back = first.property(QStringLiteral("refsr")).property(0);
  EXPECT_EQ(back.property(QStringLiteral("colsr_desc")).toString(), QStringLiteral("y (Key)"));
  EXPECT_EQ(tables.property(1).property(QStringLiteral("id")).toString(), QStringLiteral("notes"));
  EXPECT_TRUE(tables.property(1).property(QStringLiteral("refs")).isUndefined());
  // Nothing else ran: the injected call would have been an error or a global.
  EXPECT_TRUE(engine.globalObject().property(QStringLiteral("x")).isUndefined());
}
}  // namespace

int main(int argc, char** argv) {
  const QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
