// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/demo/DemoDatabase.h"

#include "catalog/connlist/ConnectionListFixture.h"

#include "foundation/config/ConfStores.h"
#include "foundation/files/Files.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace {
// Reads a SQLite file through a Qt connection of its own.
class TSqliteReader {
public:
  // Each reader registers its own Qt connection under a fresh UUID name, so several readers, even
  // on the same file, never clash with each other or with the program's connections. A failed open
  // is not checked here; later queries then fail and show up through Column's error text.
  explicit TSqliteReader(const QString& file) : name_(QUuid::createUuid().toString()) {
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    db.open();
  }
  // The connection is removed by name. No QSqlDatabase handle outlives the constructor or a query
  // method, so none is still in use at this point.
  ~TSqliteReader() { QSqlDatabase::removeDatabase(name_); }
  // Copies are forbidden because two copies would remove the same connection name twice.
  TSqliteReader(const TSqliteReader&) = delete;
  TSqliteReader& operator=(const TSqliteReader&) = delete;

  // Returns the first column of every row as text. A failed statement gives the one-element list
  // "error: <statement>" instead of an empty list, so a failing EXPECT_EQ shows which query broke.
  // Passing false to database() reuses the connection the constructor already opened.
  QStringList Column(const QString& statement) const {
    QStringList values;
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(statement)) return {QStringLiteral("error: ") + statement};
    while (q.next()) values << q.value(0).toString();
    return values;
  }
  // The argument is pasted after FROM, so a caller may add a WHERE clause, as the re-creation
  // check below does. On a failed query the "error: …" text converts to 0.
  qint64 Count(const QString& table) const {
    return Column(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toLongLong();
  }
  // Reports only whether the statement ran. Rows and errors are dropped.
  bool Exec(const QString& statement) const { return QSqlQuery(QSqlDatabase::database(name_, false)).exec(statement); }

private:
  QString name_;
};

// Lists the *.tmp files directly inside the folder, without recursing. The tests expect an empty
// list after each creation attempt.
QStringList LeftOvers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

// The tests below check 50 customers, 300 orders and 1 to 4 items per order against these values.
TDemoSize Small() { return TDemoSize{50, 20, 300, 4}; }

using DemoDatabaseTest = TConnectionListTest;

// Ensuring the demo database twice, and again after a reload from the configuration, must build
// the file once and keep a single registered, selected connection.
TEST_F(DemoDatabaseTest, TheProgramsDemoIsCreatedAndRegisteredOnlyOnce) {
  QString error;
  TDb* db = EnsureDemoDatabase(*list, &error);
  ASSERT_NE(db, nullptr) << error.toStdString();
  EXPECT_EQ(db->name, DemoConnectionName());
  EXPECT_TRUE(db->isSqLite());
  EXPECT_TRUE(db->Prepared());
  EXPECT_EQ(db->database, QDir(AppDataPath()).filePath(QStringLiteral("kestrel-demo.db")));
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(list->GetSelectedDb(), db);
  {
    const TSqliteReader reader(db->database);
    // Marker row with id 999999, written through a separate connection. It survives the second
    // Ensure call only if the file is not rebuilt.
    ASSERT_TRUE(reader.Exec(QStringLiteral("INSERT INTO customers (id, first_name, last_name, email, created_at) "
                                           "VALUES (999999, 'Marker', 'Row', 'marker@example.com', '2024-01-01')")));
    // A few hundred thousand order items, so that the data view pages.
    EXPECT_GT(reader.Count(QStringLiteral("order_items")), 200000);
    // These bounds hold for the default size, which Ensure uses because no TDemoSize is passed.
    EXPECT_LT(reader.Count(QStringLiteral("order_items")), 600000);
  }
  // Pointer equality: the second call hands back the record already in the list.
  EXPECT_EQ(EnsureDemoDatabase(*list, &error), db);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(TSqliteReader(db->database).Count(QStringLiteral("customers WHERE id = 999999")), 1);  // not re-created

  // The next start reads the connection from the configuration and still finds it.
  TDbList again;
  // A new TDbList loaded from the same conf() stands in for the next program start.
  TConnectionList reloaded(again, conf());
  reloaded.Load();
  ASSERT_EQ(again.Count(), 1);
  // The loaded record is returned, and the count below confirms that no second record was added.
  EXPECT_EQ(EnsureDemoDatabase(reloaded, &error), again.Records().front().get());
  EXPECT_EQ(again.Count(), 1);
  EXPECT_TRUE(LeftOvers(AppDataPath()).isEmpty());
}

TEST_F(DemoDatabaseTest, TheShopHasItsForeignKeysIndexesAndView) {
  // The "shop" sub-folder does not exist yet. CreateDemoDatabase has to make it.
  const QString path = QDir(AppDataPath()).filePath(QStringLiteral("shop/demo.db"));  // the folder is made
  bool created = false;
  QString error;
  ASSERT_TRUE(CreateDemoDatabase(path, &error, &created, Small())) << error.toStdString();
  EXPECT_TRUE(created);
  const TSqliteReader reader(path);
  // _fake_fk and _fake_fk_ref are ordinary tables that hold the virtual keys, so they are listed
  // among the tables.
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                         "ORDER BY name")),
            QStringList({QStringLiteral("_fake_fk"), QStringLiteral("_fake_fk_ref"), QStringLiteral("customers"),
                         QStringLiteral("order_items"), QStringLiteral("orders"), QStringLiteral("products")}));
  // The same relations as virtual keys, which the SQLite catalog reads.
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT f.\"table\" || '.' || r.\"column\" || '>' || f.ref_table || '.' || r.ref_column "
                                         "FROM _fake_fk f JOIN _fake_fk_ref r ON r._fake_fk_id = f.id ORDER BY 1")),
            QStringList({QStringLiteral("order_items.order_id>orders.id"), QStringLiteral("order_items.product_id>products.id"),
                         QStringLiteral("orders.customer_id>customers.id")}));
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")),
            QStringList({QStringLiteral("order_totals")}));
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT \"table\" || '.' || \"to\" FROM pragma_foreign_key_list('order_items') "
                                         "ORDER BY 1")),
            QStringList({QStringLiteral("orders.id"), QStringLiteral("products.id")}));
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list('orders')")),
            QStringList({QStringLiteral("customers")}));
  // Indexes that SQLite makes for keys have NULL sql, so this counts only the indexes created
  // explicitly.
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")),
            QStringList({QStringLiteral("6")}));
  // Every key points at a row that exists, and the view sums every order.
  EXPECT_TRUE(reader.Column(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_check")).isEmpty());
  EXPECT_EQ(reader.Count(QStringLiteral("customers")), 50);
  EXPECT_EQ(reader.Count(QStringLiteral("order_totals")), 300);
  // Each of the 300 orders in the view has between 1 and 4 items (the fourth Small() value) and a
  // positive total.
  EXPECT_EQ(reader.Column(QStringLiteral("SELECT COUNT(*) FROM order_totals WHERE items < 1 OR items > 4 OR total <= 0")),
            QStringList({QStringLiteral("0")}));
}

// Two files built with the same size must hold identical order totals. They are compared as one
// concatenated string per file.
TEST_F(DemoDatabaseTest, TheSameDataOnEveryRun) {
  QString error;
  const QString a = QDir(AppDataPath()).filePath(QStringLiteral("a.db"));
  const QString b = QDir(AppDataPath()).filePath(QStringLiteral("b.db"));
  ASSERT_TRUE(CreateDemoDatabase(a, &error, nullptr, Small()));
  ASSERT_TRUE(CreateDemoDatabase(b, &error, nullptr, Small()));
  const QString rows = QStringLiteral("SELECT group_concat(order_id || ':' || total, ',') FROM order_totals");
  EXPECT_EQ(TSqliteReader(a).Column(rows), TSqliteReader(b).Column(rows));
}

// An empty file is filled and reported as created. A file that already holds a database, even one
// lacking the view, is left untouched and reported as not created.
TEST_F(DemoDatabaseTest, AnEmptyFileIsFilledAndAnotherDatabaseIsKept) {
  const QString path = QDir(AppDataPath()).filePath(QStringLiteral("demo.db"));
  // The temporary QFile creates a zero-length file and closes it at the end of the statement.
  QFile(path).open(QIODevice::WriteOnly);  // an empty file is an empty SQLite database
  bool created = false;
  QString error;
  ASSERT_TRUE(CreateDemoDatabase(path, &error, &created, Small())) << error.toStdString();
  EXPECT_TRUE(created);
  EXPECT_EQ(TSqliteReader(path).Count(QStringLiteral("orders")), 300);
  // The view is dropped so that any rebuild on the second call would bring it back.
  ASSERT_TRUE(TSqliteReader(path).Exec(QStringLiteral("DROP VIEW order_totals")));
  ASSERT_TRUE(CreateDemoDatabase(path, &error, &created, Small()));
  EXPECT_FALSE(created);
  // The view is still missing, so the second call changed nothing.
  EXPECT_TRUE(TSqliteReader(path).Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")).isEmpty());
}

// Three paths that cannot take the database: a file with non-SQLite content, a path below a
// regular file, and a directory at the path itself.
TEST_F(DemoDatabaseTest, APathThatCannotHoldTheDatabaseGivesAClearErrorAndLeavesNothingBehind) {
  const QString folder = AppDataPath();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString notSqlite = QDir(folder).filePath(QStringLiteral("notes.db"));
  {
    QFile f(notSqlite);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The scope ends right after this, so the file is closed and its bytes are on disk before any
    // case reads it.
    f.write("my notes, not a database");
  }
  const QString plainFile = QDir(folder).filePath(QStringLiteral("plain"));
  QFile(plainFile).open(QIODevice::WriteOnly);
  const QString aFolder = QDir(folder).filePath(QStringLiteral("folder.db"));
  ASSERT_TRUE(QDir().mkpath(aFolder));

  struct TCase {
    QString path;
    QString errorPart;
  };
  const TCase cases[] = {
      {notSqlite, QStringLiteral("is not a SQLite database")},
      {QDir(plainFile).filePath(QStringLiteral("demo.db")), QStringLiteral("cannot be made")},
      {aFolder, QStringLiteral("something else is in its place")},
  };
  for (const TCase& c : cases) {
    QString error;
    // created starts as true, so each failing call has to reset it to false itself.
    bool created = true;
    EXPECT_FALSE(CreateDemoDatabase(c.path, &error, &created, Small())) << c.path.toStdString();
    EXPECT_FALSE(created);
    EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
    // Every message must name the offending path as well as the reason.
    EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
  }
  QFile notes(notSqlite);
  ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
  // The non-SQLite file keeps its exact bytes after the failed attempt.
  EXPECT_EQ(notes.readAll(), QByteArray("my notes, not a database"));
  EXPECT_TRUE(LeftOvers(folder).isEmpty());
  // The plain file is still empty, so nothing was written through it as a parent folder.
  EXPECT_EQ(QFileInfo(plainFile).size(), 0);
}
} // namespace
