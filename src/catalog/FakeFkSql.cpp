// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/FakeFkSql.h"

#include "catalog/TDb.h"

namespace {
// Every statement built here puts CR LF between its lines.
const QString kCrLf = QStringLiteral("\r\n");

// Each line is read as UTF-8; the lines are joined with CR LF, with no break after the last one.
QString Lines(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list << QString::fromUtf8(line);
  return list.join(kCrLf);
}

// A statement run through EXEC: every "'" doubled inside the literal.
QString Exec(QString text) { return QStringLiteral("EXEC('") + text.replace(QLatin1Char('\''), QLatin1String("''")) + QStringLiteral("')"); }

// IF NOT EXISTS makes both statements do nothing once the tables exist. _fake_fk comes first
// because the FOREIGN KEY of _fake_fk_ref refers to it.
QStringList SqliteForm() {
  return {Lines({"CREATE TABLE IF NOT EXISTS `_fake_fk` (", " `id` INTEGER PRIMARY KEY AUTOINCREMENT,",
                 " `table` text NOT NULL,", " `ref_table` text NOT NULL", " )"}),
          Lines({"CREATE TABLE IF NOT EXISTS `_fake_fk_ref` (", "`_fake_fk_id` INTEGER NOT NULL,", "`column` text NOT NULL,",
                 "`ref_column` text NOT NULL,", "FOREIGN KEY(_fake_fk_id) REFERENCES _fake_fk(id)", ")"})};
}

// The InnoDB engine enforces the FOREIGN KEY. ON DELETE CASCADE removes a key's column-pair rows
// when its _fake_fk row is deleted.
QStringList MySqlForm() {
  return {Lines({"CREATE TABLE IF NOT EXISTS `_fake_fk` (", " `id` int(11) NOT NULL AUTO_INCREMENT,",
                 " `table` varchar(200) DEFAULT NULL,", " `ref_table` varchar(200) DEFAULT NULL,", " PRIMARY KEY (`id`) ",
                 " ) ENGINE=InnoDB DEFAULT CHARSET=utf8"}),
          Lines({"CREATE TABLE IF NOT EXISTS `_fake_fk_ref` (", "`_fake_fk_id` int(11) DEFAULT NULL,",
                 "`column` varchar(200) DEFAULT NULL,", "`ref_column` varchar(200) DEFAULT NULL,",
                 "KEY `FK__fake_fk_ref__fake_fk_id__fake_fk` (`_fake_fk_id`),",
                 "CONSTRAINT `FK__fake_fk_ref__fake_fk_id__fake_fk` FOREIGN KEY (`_fake_fk_id`) REFERENCES `_fake_fk` (`id`) ON DELETE CASCADE",
                 ") ENGINE=InnoDB DEFAULT CHARSET=utf8"})};
}

// Each CREATE is guarded by a lookup in sysobjects with xtype 'U' (a user table). The whole text
// goes through Exec, so the quotes are doubled: name='_fake_fk' is sent as name=''_fake_fk''
// inside EXEC('…'). The cascade removes column pairs when their key's row is deleted.
QStringList MsSqlForm() {
  return {Exec(Lines({" if not exists (select * from sysobjects where name='_fake_fk' and xtype='U')",
                      " CREATE TABLE [_fake_fk] (",
                      " [id]         INT                                       identity(1,1),",
                      " [table]      NVARCHAR(200)                                      NULL,",
                      " [ref_table]  NVARCHAR(200)                                      NULL,",
                      " CONSTRAINT   [PK___fake_fk]  PRIMARY KEY CLUSTERED    ([id] asc) )"})),
          Exec(Lines({" if not exists (select * from sysobjects where name='_fake_fk_ref' and xtype='U')",
                      " CREATE TABLE [_fake_fk_ref] (",
                      " [id]           INT                                       identity(1,1),",
                      " [_fake_fk_id]  INT                                                NULL,",
                      " [column]       NVARCHAR(200)                                      NULL,",
                      " [ref_column]   NVARCHAR(200)                                      NULL,",
                      " CONSTRAINT   [PK___fake_fk_ref]  PRIMARY KEY CLUSTERED    ([id] asc) ,",
                      " CONSTRAINT [FK__fake_fk_ref__fake_fk] FOREIGN KEY ([_fake_fk_id]) REFERENCES [_fake_fk] (id)  ON DELETE CASCADE )"}))};
}

} // namespace

// The return after the switch gives an empty list for any value outside the enumerators listed, so
// no statement is run.
QStringList CreateFakeTablesSql(TEngine engine) {
  switch (engine) {
    case TEngine::Sqlite: return SqliteForm();
    case TEngine::MySql: return MySqlForm();
    case TEngine::MsSql:
    case TEngine::Firebird: return MsSqlForm();  // connecting only on Firebird: never asked
  }
  return {};
}

// The selected column names and the _fake_fk_ref table go through db.fCol and db.fTable, while
// _fake_fk in the join is written as it stands. The inner join gives one row per column pair: a
// key with two pairs yields two rows that share f.id, table and ref_table.
QString FakeFksSql(const TDb& db) {
  return QStringList{QStringLiteral("select f.id, ") + db.fCol(QStringLiteral("table")),
                     QStringLiteral(", ") + db.fCol(QStringLiteral("ref_table")),
                     QStringLiteral(", ") + db.fCol(QStringLiteral("column")),
                     QStringLiteral(", ") + db.fCol(QStringLiteral("ref_column")),
                     QStringLiteral(" from ") + db.fTable(QStringLiteral("_fake_fk_ref")) +
                         QStringLiteral(" AS fr inner join _fake_fk AS f on fr._fake_fk_id = f.id")}
      .join(kCrLf);
}
