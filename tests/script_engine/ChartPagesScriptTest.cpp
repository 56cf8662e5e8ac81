// SPDX-License-Identifier: GPL-3.0-or-later
// The chart pages' inline scripts run by a real script engine against stub chart objects:
// whatever the database holds, each page hands the chart exactly its labels, values, columns
// and rows, and runs nothing else.
#include "catalog/charts/DashboardPage.h"
#include "catalog/charts/StatisticsPage.h"

#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// The texts of the page's script elements without a src attribute, in page order.
QStringList InlineScripts(const QString& page) {
  // Group 1 holds the tag's attributes and group 2 its body. DotMatchesEverythingOption lets a
  // body span lines. The lazy `.*?` ends each body at the first "</script>", so any such text
  // inside a script's data would cut the script short here, just as it would in a browser.
  QStringList scripts;
  const QRegularExpression element(QStringLiteral("<script([^>]*)>(.*?)</script>"),
                                   QRegularExpression::DotMatchesEverythingOption);
  for (auto it = element.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // An element with "src=" anywhere in its attributes loads a file and is skipped.
    if (!m.captured(1).contains(QStringLiteral("src="))) scripts << m.captured(2);
  }
  return scripts;
}

// Runs the scripts in order; the first error fails the test.
void RunScripts(QJSEngine& engine, const QString& page, const char* stubs) {
  // The stubs run first in the same engine, so the page's scripts find Chart, document, google and
  // the rest as globals.
  const QJSValue stub = engine.evaluate(QString::fromUtf8(stubs));
  // A fatal assertion here returns only from RunScripts; the calling test goes on to its own
  // checks.
  ASSERT_FALSE(stub.isError()) << stub.toString().toStdString();
  const QStringList scripts = InlineScripts(page);
  // A page with no inline script at all fails, so the tests cannot pass vacuously.
  ASSERT_FALSE(scripts.isEmpty());
  for (const QString& script : scripts) {
    const QJSValue result = engine.evaluate(script);
    ASSERT_FALSE(result.isError()) << result.toString().toStdString() << "\n" << script.toStdString();
  }
}

// The value as JSON text, so that arrays compare whole (null stays null).
QString Json(QJSEngine& engine, const QJSValue& value) {
  // Uses the engine's own JSON.stringify, so two arrays are compared as whole texts.
  return engine.globalObject().property(QStringLiteral("JSON")).property(QStringLiteral("stringify")).call({value}).toString();
}

// Chart stores its config in `drawn`. getElementById returns an object whose getContext yields a
// tagged object. reload only counts calls, and setTimeout stores its delay in the global `later`
// without calling the function.
const char* const kChartStubs = R"(
var drawn = null; var reloads = 0;
function Chart(ctx, config) { drawn = config; }
var document = { getElementById: function (id) { return { getContext: function (kind) { return { id: id }; } }; } };
var location = { reload: function () { reloads++; } };
function setTimeout(f, ms) { later = ms; }
)";

// setOnLoadCallback only stores the callback, so the drawing happens when the test calls onLoad.
// DataTable records columns and rows, and LineChart records its target and the options passed to
// draw.
const char* const kGoogleStubs = R"(
var drawn = { columns: [], rows: null, options: null, target: null }; var onLoad = null;
var document = { getElementById: function (id) { return id; } };
var google = {
  charts: { load: function () {}, setOnLoadCallback: function (f) { onLoad = f; } },
  visualization: {
    DataTable: function () {
      this.addColumn = function (type, name) { drawn.columns.push([type, name]); };
      this.addRows = function (rows) { drawn.rows = rows; };
    },
    LineChart: function (target) { drawn.target = target; this.draw = function (data, options) { drawn.options = options; }; }
  }
};
)";

TEST(ChartPagesScript, TheStatisticsPageGivesItsLabelsAndCountsAsTheyAre) {
  // The second label holds a closing tag followed by an injected script, a backslash and a quote.
  const QStringList labels{QStringLiteral("2024-03-01"), QStringLiteral("a</script><script>hit=1</script>\\\"")};
  // The title holds an apostrophe, double quotes and a closing tag; the second count, "alert(1)",
  // is not a number.
  const QString page = StatisticsPageText(QStringLiteral("chart.js"), QStringLiteral("it's \"x\" </script>"), labels,
                                          {QStringLiteral("3"), QStringLiteral("alert(1)")});
  QJSEngine engine;
  RunScripts(engine, page, kChartStubs);
  const QJSValue drawn = engine.globalObject().property(QStringLiteral("drawn"));
  ASSERT_TRUE(drawn.isObject());
  EXPECT_EQ(drawn.property(QStringLiteral("type")).toString(), QStringLiteral("line"));
  const QJSValue data = drawn.property(QStringLiteral("data"));
  EXPECT_EQ(Json(engine, data.property(QStringLiteral("labels"))),
            QStringLiteral(R"(["2024-03-01","a</script><script>hit=1</script>\\\""])"));
  const QJSValue set = data.property(QStringLiteral("datasets")).property(0);
  // The apostrophe in the title comes back as a double quote; the rest is unchanged.
  EXPECT_EQ(set.property(QStringLiteral("label")).toString(), QStringLiteral("it\"s \"x\" </script>"));
  // "3" becomes the number 3 and "alert(1)" arrives as null rather than being run.
  EXPECT_EQ(Json(engine, set.property(QStringLiteral("data"))), QStringLiteral("[3,null]"));
  // The page schedules its timer with a 15000 ms delay; the stub never calls it, so no reload
  // runs.
  EXPECT_EQ(engine.globalObject().property(QStringLiteral("later")).toInt(), 15000);
  // `hit` stays undefined, so the script in the label never ran.
  EXPECT_TRUE(engine.globalObject().property(QStringLiteral("hit")).isUndefined());
}

TEST(ChartPagesScript, TheDashboardChartGetsItsColumnsAndRowsWhateverTheyHold) {
  TDashboardTable table;
  table.fields = QStringList{QStringLiteral("day"), QStringLiteral("n\"</script>"), QStringLiteral("later")};
  table.rows = {{QStringLiteral("x\\"), QStringLiteral("5"), std::nullopt},
                {QStringLiteral("</script><script>hit=1//"), std::nullopt, QStringLiteral("2024-05-06")},
                {std::nullopt, QStringLiteral(" 1.50 "), QStringLiteral("7);hit=2;(")}};
  const QString page = DashboardChartText(QStringLiteral("loader.js"), QStringLiteral("a\"</script>"), table);
  QJSEngine engine;
  RunScripts(engine, page, kGoogleStubs);
  const QJSValue onLoad = engine.globalObject().property(QStringLiteral("onLoad"));
  ASSERT_TRUE(onLoad.isCallable());
  // The rows and the chart are only built inside the load callback, so the test calls it.
  const QJSValue called = onLoad.call();
  ASSERT_FALSE(called.isError()) << called.toString().toStdString();
  const QJSValue drawn = engine.globalObject().property(QStringLiteral("drawn"));
  EXPECT_EQ(Json(engine, drawn.property(QStringLiteral("columns"))),
            QStringLiteral(R"([["string","day"],["number","n\"</script>"],["number","later"]])"));
  // In the number columns, "5" becomes 5 and " 1.50 " becomes 1.5, while nullopt, "2024-05-06" and
  // "7);hit=2;(" all become null. Text in the first column is kept exactly, and its nullopt
  // becomes null.
  EXPECT_EQ(Json(engine, drawn.property(QStringLiteral("rows"))),
            QStringLiteral(R"([["x\\",5,null],["</script><script>hit=1//",null,null],[null,1.5,null]])"));
  EXPECT_EQ(drawn.property(QStringLiteral("options")).property(QStringLiteral("title")).toString(),
            QStringLiteral("a\"</script>"));
  // The chart is drawn into the element with id "chart".
  EXPECT_EQ(drawn.property(QStringLiteral("target")).toString(), QStringLiteral("chart"));
  EXPECT_TRUE(engine.globalObject().property(QStringLiteral("hit")).isUndefined());
}

// With no rows the columns are still declared and addRows gets an empty array.
TEST(ChartPagesScript, ADashboardWithoutRowsStillDeclaresItsColumns) {
  TDashboardTable table;
  table.fields = QStringList{QStringLiteral("day"), QStringLiteral("total")};
  QJSEngine engine;
  RunScripts(engine, DashboardChartText(QStringLiteral("loader.js"), QStringLiteral("empty"), table), kGoogleStubs);
  engine.globalObject().property(QStringLiteral("onLoad")).call();
  const QJSValue drawn = engine.globalObject().property(QStringLiteral("drawn"));
  EXPECT_EQ(Json(engine, drawn.property(QStringLiteral("columns"))), QStringLiteral(R"([["string","day"],["number","total"]])"));
  EXPECT_EQ(Json(engine, drawn.property(QStringLiteral("rows"))), QStringLiteral("[]"));
}
}  // namespace
