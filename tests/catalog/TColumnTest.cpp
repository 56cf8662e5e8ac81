// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TColumn.h"
#include "catalog/TFk.h"

#include <gtest/gtest.h>

namespace {
// Sets only the fields the classifiers read. extra and key default to empty.
std::unique_ptr<TColumn> Column(const QString& name, const QString& dataType, const QString& columnType,
                                const QString& extra = QString(), const QString& key = QString()) {
  auto c = std::make_unique<TColumn>();
  c->name = name;
  c->dataType = dataType;
  c->columnType = columnType;
  c->extra = extra;
  c->columnKey = key;
  return c;
}

// label names the case in failure output. The six booleans are the expected results of the six
// classifiers, in the order they are checked below.
struct TTypeCase {
  const char* label;
  QString dataType;
  QString columnType;
  QString extra;
  bool autoIncrement, boolean, integer, numeric, date, dateTime;
};

TEST(TColumnTest, ClassifiesTypes) {
  // Letter case matters: lowercase tinyint(1) is boolean but the capitals are not, and
  // "AUTO_INCREMENT" is not auto-increment. " IDENTITY(" is, even after SPARSE. FLOAT in capitals
  // and decimal are not numeric. date is a date but not a datetime, DATETIME in capitals is both,
  // and time is neither.
  const TTypeCase cases[] = {
      {"MySQL flag", "tinyint", "tinyint(1)", "", false, true, true, true, false, false},
      {"flag in capitals is no boolean", "TINYINT", "TINYINT(1)", "", false, false, true, true, false, false},
      {"wider tinyint", "tinyint", "tinyint(4)", "", false, false, true, true, false, false},
      {"MS SQL bit", "bit", "bit", "", false, true, false, false, false, false},
      {"auto_increment", "int", "int(11)", "auto_increment", true, false, true, true, false, false},
      {"auto_increment in capitals", "int", "int(11)", "AUTO_INCREMENT", false, false, true, true, false, false},
      {"MS SQL identity", "bigint", "bigint", " IDENTITY(1,1)", true, false, true, true, false, false},
      {"sparse identity", "int", "int", " SPARSE IDENTITY(5,2) ROWGUIDCOL", true, false, true, true, false, false},
      {"SQLite INTEGER", "INTEGER", "INTEGER", "", false, false, true, true, false, false},
      {"mediumint", "mediumint", "mediumint(8)", "", false, false, true, true, false, false},
      {"float", "float", "float", "", false, false, false, true, false, false},
      {"FLOAT in capitals is not numeric", "FLOAT", "FLOAT", "", false, false, false, false, false, false},
      {"decimal", "decimal", "decimal(10,2)", "", false, false, false, false, false, false},
      {"date", "date", "date", "", false, false, false, false, true, false},
      {"DATETIME", "DATETIME", "DATETIME", "", false, false, false, false, true, true},
      {"datetime2", "datetime2", "datetime2(7)", "", false, false, false, false, true, true},
      {"timestamp", "timestamp", "timestamp", "on update current_timestamp()", false, false, false, false, true, true},
      {"time", "time", "time", "", false, false, false, false, false, false},
      {"text", "varchar", "varchar(20)", "", false, false, false, false, false, false},
  };
  // The label streamed after each check identifies the failing row.
  for (const auto& c : cases) {
    const auto col = Column(QStringLiteral("x"), c.dataType, c.columnType, c.extra);
    EXPECT_EQ(col->isAutoIncrement(), c.autoIncrement) << c.label;
    EXPECT_EQ(col->isBoolean(), c.boolean) << c.label;
    EXPECT_EQ(col->isInteger(), c.integer) << c.label;
    EXPECT_EQ(col->isNumeric(), c.numeric) << c.label;
    EXPECT_EQ(col->isDate(), c.date) << c.label;
    EXPECT_EQ(col->isDateTime(), c.dateTime) << c.label;
  }
}

// The key is compared exactly with "PRI", so lowercase "pri" fails.
TEST(TColumnTest, PrimaryIsTheKeyPRIOnly) {
  EXPECT_TRUE(Column("id", "int", "int", "", "PRI")->isPrimary());
  EXPECT_FALSE(Column("id", "int", "int", "", "pri")->isPrimary());
  EXPECT_FALSE(Column("id", "int", "int", "", "UNI")->isPrimary());
  EXPECT_FALSE(Column("id", "int", "int", "", "MUL")->isPrimary());
}

TEST(TColumnTest, IsSortedFindsTheWholeColumnName) {
  const struct {
    const char* orderBy;
    bool sorted;
  } cases[] = {
      {"id", true},
      {"id DESC", true},
      {"name, id", true},
      {"id, name", true},
      {"`id` DESC", true},
      {"[id]", true},
      {"t.`id`", true},
      {"idx", false},
      {"idx DESC, name", false},
      {"`idx`", false},
      {"[idx]", false},
      {"ID", false},
      {"", false},
      {"valid", false},
  };
  // For column id, only the whole name counts, whether bare, in backticks, in brackets or
  // qualified. "idx", "valid" (which contains "id") and "ID" do not match.
  const auto col = Column(QStringLiteral("id"), QStringLiteral("int"), QStringLiteral("int"));
  for (const auto& c : cases) EXPECT_EQ(col->isSorted(QString::fromUtf8(c.orderBy)), c.sorted) << c.orderBy;
}

TEST(TColumnTest, Texts) {
  auto price = Column(QStringLiteral("price"), QStringLiteral("int"), QStringLiteral("int"));
  auto label = Column(QStringLiteral("label"), QStringLiteral("varchar"), QStringLiteral("varchar(9)"));
  EXPECT_EQ(price->nameWithDescription(), QStringLiteral("price"));
  price->Description = QStringLiteral("Unit price, € (net)");
  EXPECT_EQ(price->nameWithDescription(), QStringLiteral("price (Unit price, € (net))"));
  // Every character that is neither a letter nor a digit becomes '_'. The five characters after
  // "price" (comma, space, €, space, parenthesis) give five underscores, while a letter beyond
  // ASCII such as á stays.
  EXPECT_EQ(price->descriptionSafe(), QStringLiteral("Unit_price_____net_"));
  label->Description = QStringLiteral("Názov 2");
  EXPECT_EQ(label->descriptionSafe(), QStringLiteral("Názov_2"));
  // The int column gets six spaces before the text, and the varchar column six after it.
  EXPECT_EQ(price->addSpacesToName(QStringLiteral("P")), QStringLiteral("      P"));
  EXPECT_EQ(label->addSpacesToName(QStringLiteral("L")), QStringLiteral("L      "));

  TColumnList list;
  // An empty list gives an empty string; otherwise names are joined with ", " in list order.
  EXPECT_EQ(TColumn::GetColumnNamesCsv(list), QString());
  list.push_back(std::move(price));
  list.push_back(std::move(label));
  EXPECT_EQ(TColumn::GetColumnNamesCsv(list), QStringLiteral("price, label"));
}

TEST(TColumnTest, KeyTestsAndNameWithImages) {
  // orders.customer_id → customers.id; customers.id is referenced by orders.
  auto outgoing = std::make_unique<TFk>();
  outgoing->table = QStringLiteral("orders");
  outgoing->referencedTable = QStringLiteral("customers");
  outgoing->AddRef(QStringLiteral("customer_id"), QStringLiteral("id"));
  auto second = std::make_unique<TFk>();
  second->table = QStringLiteral("orders");
  second->AddRef(QStringLiteral("customer_id"), QStringLiteral("code"));
  // from holds two keys from orders, both on customer_id. to holds one key from order_items that
  // references id.
  const QList<TFk*> from{outgoing.get(), second.get()};
  TFkList to;
  auto incoming = std::make_unique<TFk>();
  incoming->table = QStringLiteral("order_items");
  incoming->AddRef(QStringLiteral("order_id"), QStringLiteral("id"));
  to.push_back(std::move(incoming));

  const auto id = Column(QStringLiteral("id"), QStringLiteral("int"), QStringLiteral("int"), QString(), QStringLiteral("PRI"));
  const auto customer = Column(QStringLiteral("customer_id"), QStringLiteral("int"), QStringLiteral("int"));
  const auto note = Column(QStringLiteral("note"), QStringLiteral("text"), QStringLiteral("text"));

  EXPECT_TRUE(customer->hasFkFrom(from));
  EXPECT_FALSE(id->hasFkFrom(from));  // "id" is only a referenced column there
  EXPECT_TRUE(id->hasFkTo(&to));
  EXPECT_FALSE(customer->hasFkTo(&to));
  EXPECT_FALSE(id->hasFkTo(nullptr));
  EXPECT_EQ(customer->getFkFrom(from), second.get());  // the last one wins
  EXPECT_EQ(note->getFkFrom(from), nullptr);

  // Each image stands as six spaces: id gets two (primary and referenced), customer_id one, note
  // none. A null to with an empty from leaves the name as it is.
  const QString six(6, QLatin1Char(' '));
  EXPECT_EQ(id->getNameWithImgs(&to, from), six + six + QStringLiteral("id"));   // primary + incoming
  EXPECT_EQ(customer->getNameWithImgs(&to, from), six + QStringLiteral("customer_id"));
  EXPECT_EQ(note->getNameWithImgs(&to, from), QStringLiteral("note"));
  EXPECT_EQ(note->getNameWithImgs(nullptr, {}), QStringLiteral("note"));
}
TEST(TForeignKeyFieldTest, KeysByName) {
  // Names stay in the order they were added. An unknown name gives an empty string.
  TForeignKeyField field;
  field.AddKey(QStringLiteral("no"), QStringLiteral("17"));
  field.AddKey(QStringLiteral("year"), QStringLiteral("2024"));
  EXPECT_EQ(field.FPrimaryNames, (QStringList{"no", "year"}));
  EXPECT_EQ(field.GetKey(QStringLiteral("year")), QStringLiteral("2024"));
  EXPECT_EQ(field.GetKey(QStringLiteral("missing")), QString());
}
} // namespace
