// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/demo/DemoDatabase.h"

#include "catalog/FakeFkSql.h"
#include "catalog/TDb.h"
#include "catalog/TDbList.h"
#include "catalog/connlist/NewConnectionRecord.h"
#include "catalog/connlist/SqliteFiles.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/files/Files.h"
#include "foundation/sql/SqlErrors.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <array>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {
// Four tables with their foreign keys; deleting an order also deletes its items through ON DELETE
// CASCADE.
const char* const kSchema = R"(
CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  first_name VARCHAR(40) NOT NULL,
  last_name VARCHAR(40) NOT NULL,
  email VARCHAR(120) NOT NULL,
  city VARCHAR(60),
  country VARCHAR(60),
  created_at DATE NOT NULL
);
CREATE TABLE products (
  id INTEGER PRIMARY KEY,
  name VARCHAR(80) NOT NULL,
  category VARCHAR(40) NOT NULL,
  price DECIMAL(10,2) NOT NULL,
  stock INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL,
  order_date DATETIME NOT NULL,
  status VARCHAR(20) NOT NULL,
  note TEXT,
  CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customers (id)
);
CREATE TABLE order_items (
  id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL,
  product_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  unit_price DECIMAL(10,2) NOT NULL,
  CONSTRAINT fk_order_items_order FOREIGN KEY (order_id) REFERENCES orders (id) ON DELETE CASCADE,
  CONSTRAINT fk_order_items_product FOREIGN KEY (product_id) REFERENCES products (id)
);
)";

// Indexes come after the rows: building them once is faster than keeping them up to date.
const char* const kIndexesAndView = R"(
CREATE UNIQUE INDEX ux_customers_email ON customers (email);
CREATE INDEX ix_products_category ON products (category);
CREATE INDEX ix_orders_customer ON orders (customer_id);
CREATE INDEX ix_orders_date ON orders (order_date);
CREATE INDEX ix_order_items_order ON order_items (order_id);
CREATE INDEX ix_order_items_product ON order_items (product_id);
CREATE VIEW order_totals AS
SELECT o.id AS order_id, o.order_date, c.first_name || ' ' || c.last_name AS customer,
       COUNT(i.id) AS items, ROUND(SUM(i.quantity * i.unit_price), 2) AS total
FROM orders o
JOIN customers c ON c.id = o.customer_id
LEFT JOIN order_items i ON i.order_id = o.id
GROUP BY o.id, o.order_date, c.first_name, c.last_name;
)";

// The catalog reads a SQLite database's foreign keys from the program's virtual keys; these
// repeat the shop's own, so its relations can be followed from the data page.
const char* const kVirtualKeys = R"(
INSERT INTO `_fake_fk` (`id`, `table`, `ref_table`) VALUES
  (1, 'orders', 'customers'), (2, 'order_items', 'orders'), (3, 'order_items', 'products');
INSERT INTO `_fake_fk_ref` (`_fake_fk_id`, `column`, `ref_column`) VALUES
  (1, 'customer_id', 'id'), (2, 'order_id', 'id'), (3, 'product_id', 'id');
)";

// Word lists the generator picks from; each pick is uniform over the list.
constexpr std::array kFirstNames{"Anna", "Peter", "Maria", "John", "Eva", "Martin", "Lucia", "Thomas", "Sofia",
                                 "David", "Emma", "Jakub", "Laura", "Michal", "Clara", "Oliver", "Nina", "Samuel"};
constexpr std::array kLastNames{"Novak", "Smith", "Horvath", "Miller", "Kovac", "Brown", "Varga", "Wilson",
                                "Toth", "Taylor", "Balog", "Clark", "Molnar", "Walker", "Nagy", "Young"};
// kCities and kCountries are parallel: one index picks both, so index 1 gives Prague with Czechia.
constexpr std::array kCities{"Bratislava", "Prague", "Vienna", "Budapest", "Krakow", "Berlin", "Brno",
                             "Kosice", "Graz", "Munich", "Zilina", "Linz"};
constexpr std::array kCountries{"Slovakia", "Czechia", "Austria", "Hungary", "Poland", "Germany", "Czechia",
                                "Slovakia", "Austria", "Germany", "Slovakia", "Austria"};
constexpr std::array kCategories{"Books", "Garden", "Kitchen", "Toys", "Sports", "Office", "Music", "Tools"};
constexpr std::array kAdjectives{"Classic", "Compact", "Deluxe", "Eco", "Handy", "Mini", "Pro", "Smart",
                                 "Solid", "Travel"};
constexpr std::array kNouns{"Lamp", "Kettle", "Notebook", "Ball", "Shovel", "Chair", "Guitar", "Hammer",
                            "Puzzle", "Mug", "Backpack", "Clock", "Drill", "Pen", "Racket", "Speaker"};
// "delivered" fills three of the seven entries, so it comes up about three times as often as each
// other status.
constexpr std::array kStatuses{"new", "paid", "shipped", "delivered", "delivered", "delivered", "cancelled"};

// A small deterministic generator: the same demo database on every machine.
class TDemoRandom {
public:
  // A 64-bit linear congruential step, where unsigned overflow wraps as the language defines; the
  // bits from bit 33 up are used, because the low bits of such a step repeat in short cycles. n
  // must be at least 1, and the result lies in 0..n-1.
  int Below(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<quint64>(n));
  }
  // The list must not be empty.
  template <typename A>
  const char* Pick(const A& items) { return items[static_cast<size_t>(Below(static_cast<int>(items.size())))]; }

private:
  // A fixed seed gives every new TDemoRandom the same sequence.
  quint64 state_ = 20240601;
};

struct TStatementDeleter {
  // The statement is finalized when its owner leaves scope, also when an insert throws.
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementDeleter>;

struct TSqliteCloser {
  // unique_ptr calls this only for a non-null handle, whether the build succeeded or threw.
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};

class TDemoWriter {
public:
  explicit TDemoWriter(sqlite3* db) : db_(db) {}

  void Run(const char* statements) {
    // sqlite3_exec runs the statements of the text in order; the first error throws, and the
    // statements after it do not run.
    if (sqlite3_exec(db_, statements, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
  }
  TStatement Prepare(const char* statement) {
    sqlite3_stmt* s = nullptr;
    // -1 lets SQLite read the text up to its terminating NUL.
    if (sqlite3_prepare_v2(db_, statement, -1, &s, nullptr) != SQLITE_OK) Fail();
    return TStatement(s);
  }
  // Binds the values 1… in order and runs the insert.
  void Insert(sqlite3_stmt* s, std::initializer_list<QVariant> values) {
    int i = 0;
    for (const QVariant& v : values) {
      // SQLite numbers parameters from 1, so the counter is increased before binding.
      ++i;
      // A null QVariant, such as a missing note, becomes SQL NULL; ints and doubles are bound as
      // numbers; anything else, dates already turned into strings included, is bound as UTF-8
      // text.
      if (v.isNull()) {
        sqlite3_bind_null(s, i);
      } else if (v.typeId() == QMetaType::Int) {
        sqlite3_bind_int(s, i, v.toInt());
      } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(s, i, v.toDouble());
      } else {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is destroyed at the end of
        // this branch.
        sqlite3_bind_text(s, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
    // A finished insert returns SQLITE_DONE; reset lets the same statement be bound and run again
    // for the next row.
    if (sqlite3_step(s) != SQLITE_DONE) Fail();
    sqlite3_reset(s);
  }

private:
  // The message is taken from the connection, so it describes the call that just failed.
  [[noreturn]] void Fail() { throw ESqlError(QString::fromUtf8(sqlite3_errmsg(db_))); }
  sqlite3* db_;
};

// Below(25000) gives 0..24999 cents above 199, so prices run from 1.99 to 251.98.
double Price(TDemoRandom& random) { return (199 + random.Below(25000)) / 100.0; }

void WriteRows(TDemoWriter& w, const TDemoSize& size) {
  // A new generator on each call gives the same rows for the same size.
  TDemoRandom random;
  const QDate start(2023, 1, 1);
  auto customers = w.Prepare("INSERT INTO customers VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (int id = 1; id <= size.customers; ++id) {
    const QString first = QString::fromLatin1(random.Pick(kFirstNames));
    const QString last = QString::fromLatin1(random.Pick(kLastNames));
    const int city = random.Below(static_cast<int>(kCities.size()));
    const QString email = first.toLower() + QLatin1Char('.') + last.toLower() + QString::number(id) +
                          QStringLiteral("@example.com");
    w.Insert(customers.get(), {id, first, last, email, QString::fromLatin1(kCities[size_t(city)]),
                               QString::fromLatin1(kCountries[size_t(city)]),
                               start.addDays(random.Below(365)).toString(Qt::ISODate)});
  }
  auto products = w.Prepare("INSERT INTO products VALUES (?, ?, ?, ?, ?)");
  // Index 0 stays unused so a product id indexes its price directly; each order item copies that
  // price as its unit price.
  std::vector<double> prices(size_t(size.products) + 1);
  for (int id = 1; id <= size.products; ++id) {
    const QString name = QString::fromLatin1(random.Pick(kAdjectives)) + QLatin1Char(' ') +
                         QString::fromLatin1(random.Pick(kNouns)) + QLatin1Char(' ') + QString::number(id);
    prices[size_t(id)] = Price(random);
    w.Insert(products.get(), {id, name, QString::fromLatin1(random.Pick(kCategories)), prices[size_t(id)],
                              random.Below(500)});
  }
  auto orders = w.Prepare("INSERT INTO orders VALUES (?, ?, ?, ?, ?)");
  auto items = w.Prepare("INSERT INTO order_items VALUES (?, ?, ?, ?, ?)");
  // Three years of 365 days, in seconds.
  const qint64 spanSeconds = qint64(3) * 365 * 24 * 3600;
  const QDateTime from(start, QTime(0, 0));
  int itemId = 0;
  for (int id = 1; id <= size.orders; ++id) {
    // Orders are spread evenly over the span in id order, each up to an hour later; with 1000
    // orders, order 501 lands about a year and a half after the start.
    const qint64 at = spanSeconds * (id - 1) / std::max(size.orders, 1) + random.Below(3600);
    // About one order in ten gets a note; the rest store NULL.
    const QVariant note = random.Below(10) == 0 ? QVariant(QStringLiteral("Gift wrap, please")) : QVariant();
    // The customer id lies in 1..size.customers, so it refers to a row written above.
    w.Insert(orders.get(), {id, 1 + random.Below(size.customers),
                            from.addSecs(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            QString::fromLatin1(random.Pick(kStatuses)), note});
    // Each order gets 1 to maxItemsPerOrder items.
    const int count = 1 + random.Below(size.maxItemsPerOrder);
    for (int k = 0; k < count; ++k) {
      const int product = 1 + random.Below(size.products);
      // itemId runs on across all orders, so item ids go 1, 2, 3, … without gaps; the quantity is
      // 1 to 5.
      w.Insert(items.get(), {++itemId, id, product, 1 + random.Below(5), prices[size_t(product)]});
    }
  }
}

// Writes the whole database into `file`; throws ESqlError with the engine's message.
void WriteDemoFile(const QString& file, const TDemoSize& size) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The handle is owned at once, because sqlite3_open_v2 can return a handle even when it fails,
  // and that handle must be closed too.
  std::unique_ptr<sqlite3, TSqliteCloser> db(raw);
  if (rc != SQLITE_OK) throw ESqlError(QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  TDemoWriter w(db.get());
  // The file is a temporary one that is deleted if anything fails, so journal and sync are
  // switched off; BEGIN makes every insert part of one transaction.
  w.Run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;");
  w.Run(kSchema);
  WriteRows(w, size);
  w.Run(kIndexesAndView);
  // Each statement from CreateFakeTablesSql gets a closing ';' and runs before kVirtualKeys, which
  // fills those tables.
  for (const QString& create : CreateFakeTablesSql(TEngine::Sqlite)) w.Run((create + QLatin1Char(';')).toUtf8().constData());
  w.Run(kVirtualKeys);
  // If any step throws, COMMIT is never reached.
  w.Run("COMMIT;");
}

// The message is written only when the caller asked for one; the result is always false so callers
// can return it directly.
bool Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}
} // namespace

// The demo file lives in the application data folder.
QString DemoDatabasePath() { return QDir(AppDataPath()).filePath(QStringLiteral("kestrel-demo.db")); }

QString DemoConnectionName() { return QStringLiteral("Demo shop"); }

bool CreateDemoDatabase(const QString& path, QString* error, bool* created, const TDemoSize& size) {
  // *created becomes true only on the path that writes a new file.
  if (created) *created = false;
  const QFileInfo info(path);
  const QString cannot = QStringLiteral("Cannot create the demo database ") + path + QStringLiteral(": ");
  if (info.exists()) {
    // A folder or anything else that is not a file at the path is an error.
    if (!info.isFile()) return Fail(error, cannot + QStringLiteral("something else is in its place."));
    QFile existing(path);
    // A non-empty file is kept, and nothing is written, only when it starts with the SQLite
    // header; an empty file falls through and is replaced.
    if (info.size() > 0) {
      if (!existing.open(QIODevice::ReadOnly)) return Fail(error, cannot + existing.errorString());
      if (existing.read(SqliteFileHeader().size()) != SqliteFileHeader())
        return Fail(error, QStringLiteral("The file ") + path + QStringLiteral(" is not a SQLite database; it was left as it is."));
      return true;  // already there
    }
  }
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(info.absolutePath()))
    return Fail(error, cannot + QStringLiteral("the folder ") + info.absolutePath() + QStringLiteral(" cannot be made."));
  // The process id makes the name differ between running instances, as in demo.db.4321.tmp.
  const QString temporary = path + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid()) +
                            QStringLiteral(".tmp");
  // A leftover from an earlier run with the same id is removed first; its tables would make CREATE
  // TABLE fail.
  QFile::remove(temporary);
  try {
    WriteDemoFile(temporary, size);
  } catch (const ESqlError& e) {
    // The unfinished file is removed before the error is reported.
    QFile::remove(temporary);
    return Fail(error, cannot + e.Message());
  }
  // rename() replaces an empty file in one step; QFile::rename would refuse it.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
    // The temporary file is removed so no unfinished copy stays beside the target.
    QFile::remove(temporary);
    return Fail(error, cannot + QStringLiteral("the finished file could not be moved into place."));
  }
  if (created) *created = true;
  return true;
}

TDb* RegisterDemoConnection(TConnectionList& list, const QString& path) {
  // A connection already registered for the same file is returned unchanged, whatever its name.
  if (TDb* existing = FindSqliteConnection(list, path)) return existing;
  auto db = NewConnectionRecord(TNewConnectionKind::Sqlite, QFileInfo(path).absoluteFilePath());
  // Only the name is replaced; the database, user and host keep the defaults taken from the file.
  db->name = DemoConnectionName();
  return list.AddConnection(std::move(db));
}

TDb* EnsureDemoDatabase(TConnectionList& list, QString* error) {
  const QString path = DemoDatabasePath();
  // An existing valid file is reused; on failure `error` holds the reason and no connection is
  // added.
  if (!CreateDemoDatabase(path, error)) return nullptr;
  return RegisterDemoConnection(list, path);
}
