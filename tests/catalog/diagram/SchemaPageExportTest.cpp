// SPDX-License-Identifier: GPL-3.0-or-later
// The schema page written from a SQLite file's catalog, and the files around it.
#include "catalog/diagram/SchemaPageExport.h"
#include "support/TestText.h"

#include "../CatalogTestSupport.h"
#include "ScriptLiteral.h"
#include "catalog/TDb.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDesktop.h"
#include "platform/scripted/ScriptedFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives each test a SQLite catalog "shop" with four tables plus _export_temp, scripted dialogs,
// desktop and clock, and a fixed US English locale.
class SchemaPageExportTest : public TLiveCatalogTest {
protected:
  void SetUp() override {
    TLiveCatalogTest::SetUp();
    // The title's time format follows the default locale, which TearDown puts back from before.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The fixture keeps a plain pointer to each scripted object before moving ownership into
    // Platform, so tests can queue answers and read what was shown.
    auto f = std::make_unique<TScriptedFileDialogs>();
    files = f.get();
    Platform().setFileDialogs(std::move(f));
    auto d = std::make_unique<TScriptedDesktop>();
    desktop = d.get();
    Platform().setDesktop(std::move(d));
    // The scripted clock supplies the fixed time that appears in the page title.
    Platform().setClock(std::make_unique<TScriptedClock>());
    ASSERT_TRUE(dir.isValid());
    db = SqliteRecord(dir.filePath(QStringLiteral("shop.db")));
    db->name = QStringLiteral("shop");
    ASSERT_TRUE(db->dbConnect());
    // orders references customers and order_items references orders. notes has no keys, and
    // _export_temp must not appear on the page.
    Run(*db, {"CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT)",
              "CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER REFERENCES customers (id))",
              ("CREATE TABLE order_items (order_id INTEGER, line INTEGER, PRIMARY KEY (order_id, line), "
               "CONSTRAINT fk_items FOREIGN KEY (order_id) REFERENCES orders (id))"),
              "CREATE TABLE notes (body TEXT)", "CREATE TABLE _export_temp (x INTEGER)"});
    db->createFakeTables();
  }
  void TearDown() override {
    QLocale::setDefault(before);
    TLiveCatalogTest::TearDown();
  }

  // The path the scripted save dialog answers with. Each test decides whether its "out" folder
  // exists.
  QString Page() const { return dir.filePath(QStringLiteral("out/database_schema.html")); }

  // Initialised when the fixture is built, so it holds the locale from before SetUp changes it.
  const QLocale before;
  QTemporaryDir dir;
  std::unique_ptr<TDb> db;
  TScriptedFileDialogs* files = nullptr;
  TScriptedDesktop* desktop = nullptr;
};

TEST_F(SchemaPageExportTest, WritesThePageOfTheCatalogWithoutTheProgramsOwnTables) {
  QDir().mkpath(dir.filePath(QStringLiteral("out")));
  // The save dialog's one scripted answer.
  files->answers.push_back({Page()});
  ASSERT_TRUE(ExportSchemaPage(*db));
  EXPECT_EQ(files->captionsShown.size(), 1);
  EXPECT_EQ(desktop->opened, QStringList{Page()});

  const QByteArray bytes = ReadAll(Page());
  // The page has no byte order mark, and every "\n" belongs to a "\r\n".
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
  // In the array below, refs lists the tables whose keys point at a table and refsr the tables it
  // points at. Every key is named FK_<child table>_<n>, even order_items' key declared as
  // fk_items.
  const QString page = QString::fromUtf8(bytes);
  EXPECT_TRUE(page.startsWith(QStringLiteral("<html><head><title>generated from the shop database on 1/5/24 10:20:30</title>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<script src=\"js/database_schema.js\"></script>")));
  // Catalog order; a keyless table has only id and desc.
  EXPECT_TRUE(page.endsWith(QStringLiteral(
      "\r\n\r\n<script>var arr_tables = ["
      "{\"id\":\"customers\" , \"desc\":\"\" , \"refs\": [{id: \"orders\", desc: \"\", fk: \"FK_orders_1\", "
      "cols: \"customer_id\", colsr: \"id\", cols_desc: \"customer_id\", colsr_desc: \"id\"}]}, \r\n"
      "{\"id\":\"notes\" , \"desc\":\"\" }, \r\n"
      "{\"id\":\"order_items\" , \"desc\":\"\" , \"refsr\": [{id: \"orders\", desc: \"\", fk: \"FK_order_items_1\", "
      "cols: \"order_id\", colsr: \"id\", cols_desc: \"order_id\", colsr_desc: \"id\"}]}, \r\n"
      "{\"id\":\"orders\" , \"desc\":\"\" , \"refs\": [{id: \"order_items\", desc: \"\", fk: \"FK_order_items_1\", "
      "cols: \"order_id\", colsr: \"id\", cols_desc: \"order_id\", colsr_desc: \"id\"}], \"refsr\": [{id: \"customers\", "
      "desc: \"\", fk: \"FK_orders_1\", cols: \"customer_id\", colsr: \"id\", cols_desc: \"customer_id\", colsr_desc: \"id\"}]}, "
      "\r\n];</script>\r\n</body>\r\n</html>\r\n")));
  const QJsonArray array = ReadScriptArray(page);
  // Four entries, since _export_temp is left out.
  EXPECT_EQ(array.size(), 4);
  // The script beside the page is the program's own.
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("out/js/database_schema.js"))), SchemaPageScript());
  // The script is checked to be non-empty, so the comparison above is not between two empty texts.
  EXPECT_FALSE(SchemaPageScript().isEmpty());
}

TEST_F(SchemaPageExportTest, CancelWritesNothing) {
  // An empty answer cancels the export: no folder is made, nothing is opened and no message is
  // shown.
  files->answers.emplace_back();
  EXPECT_FALSE(ExportSchemaPage(*db));
  EXPECT_TRUE(desktop->opened.isEmpty());
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("out"))).exists());
  EXPECT_TRUE(boxes->shown.isEmpty());
}

TEST_F(SchemaPageExportTest, AnUnwritableTargetReportsAnErrorAndOpensNothing) {
  // A plain file named "out" stands where the page's folder should be, so the page cannot be
  // written.
  QFile blocker(dir.filePath(QStringLiteral("out")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  files->answers.push_back({Page()});  // its folder is a file
  EXPECT_FALSE(ExportSchemaPage(*db));
  EXPECT_TRUE(desktop->opened.isEmpty());
  ASSERT_EQ(boxes->shown.size(), 1);
  // The one message names the page's path after "IO error - ".
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("IO error - ") + Page());
}

TEST_F(SchemaPageExportTest, AScriptAlreadyBesideThePageIsKept) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out/js"))));
  QFile mine(dir.filePath(QStringLiteral("out/js/database_schema.js")));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("// mine\n");
  mine.close();
  files->answers.push_back({Page()});
  ASSERT_TRUE(ExportSchemaPage(*db));
  // A script already beside the page is not overwritten.
  EXPECT_EQ(ReadAll(mine.fileName()), QByteArray("// mine\n"));
}

TEST_F(SchemaPageExportTest, ASiteSetByTheUserServesTheScriptAndNothingIsWrittenBeside) {
  {
    QSettings settings(AiSettingsFileName(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Export/SchemaScriptSite"), QStringLiteral("https://cdn.example"));
  }
  EXPECT_EQ(SchemaScriptSite(), QStringLiteral("https://cdn.example"));
  QDir().mkpath(dir.filePath(QStringLiteral("out")));
  files->answers.push_back({Page()});
  ASSERT_TRUE(ExportSchemaPage(*db));
  EXPECT_TRUE(QString::fromUtf8(ReadAll(Page())).contains(QStringLiteral("<script src=\"https://cdn.example/js/database_schema.js\"></script>")));
  // With a site set, no js folder is made beside the page.
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("out/js"))).exists());
  // Removes the settings file so the site does not carry into later tests.
  QFile::remove(AiSettingsFileName());
}
}  // namespace
