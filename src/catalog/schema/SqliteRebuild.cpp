// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/SqliteRebuild.h"

#include "catalog/CatalogRows.h"
#include "catalog/SqliteStoredSql.h"
#include "catalog/TDb.h"
#include "catalog/dialect/DefaultValue.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kEnd = QStringLiteral(";\r\n");

struct TInfoColumn {
  QString name;
  QString type;
  bool notNull = false;
  QString defaultValue;  // as stored (an expression), empty for none
  int pk = 0;            // position in the primary key, 0 for none
};

// The rows that break a foreign key, counted per table and referenced table ("table\tparent";
// a rebuild renumbers a table's keys, so their ids do not count).
QMap<QString, int> ForeignKeyProblems(ISqlRunner& r) {
  QMap<QString, int> problems;
  r.SetText(QStringLiteral("PRAGMA foreign_key_check"));
  r.Open();
  for (r.First(); !r.Eof(); r.Next())
    ++problems[CatalogText(r, QStringLiteral("table")) + QLatin1Char('\t') + CatalogText(r, QStringLiteral("parent"))];
  r.Close();
  return problems;
}

// The first table with more broken rows than before, empty for none.
QString NewForeignKeyProblem(const QMap<QString, int>& before, const QMap<QString, int>& after) {
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (it.value() > before.value(it.key())) return it.key().section(QLatin1Char('\t'), 0, 0);
  return QString();
}

// The script's last line, shown in the confirmation; the run makes the check itself.
QString KeyCheckLine() { return QStringLiteral("PRAGMA foreign_key_check") + kEnd; }

QString StoredCreate(ISqlRunner& r, const TDb& db, const QString& table) {
  r.SetText(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ") + db.fValue(table));
  r.Open();
  r.First();
  return r.Eof() ? QString() : CatalogText(r, QStringLiteral("sql"));
}

QList<TInfoColumn> InfoColumns(ISqlRunner& r, const TDb& db, const QString& table) {
  QList<TInfoColumn> columns;
  r.SetText(QStringLiteral("PRAGMA table_info(") + db.fValue(table) + QLatin1Char(')'));
  r.Open();
  for (r.First(); !r.Eof(); r.Next()) {
    TInfoColumn c;
    c.name = CatalogText(r, QStringLiteral("name"));
    c.type = CatalogText(r, QStringLiteral("type"));
    c.notNull = CatalogBool(r, QStringLiteral("notnull"));
    c.defaultValue = CatalogText(r, QStringLiteral("dflt_value"));
    c.pk = static_cast<int>(CatalogInt(r, QStringLiteral("pk")));
    columns << c;
  }
  return columns;
}

// The table's foreign-key clauses, one per key, without the key `drop` names; `dropped` tells
// whether it was there.
QStringList KeyClauses(ISqlRunner& r, const TDb& db, const QString& table, const std::optional<TSqliteKeyDrop>& drop, bool& dropped) {
  struct TKey {
    QString table, onUpdate, onDelete;
    QStringList from, to, plainFrom;
  };
  QList<TKey> keys;
  QList<qint64> ids;
  r.SetText(QStringLiteral("PRAGMA foreign_key_list(") + db.fValue(table) + QLatin1Char(')'));
  r.Open();
  for (r.First(); !r.Eof(); r.Next()) {
    const qint64 id = CatalogInt(r, QStringLiteral("id"));
    qsizetype at = ids.indexOf(id);
    if (at < 0) {
      ids << id;
      keys << TKey{CatalogText(r, QStringLiteral("table")), CatalogText(r, QStringLiteral("on_update")),
                   CatalogText(r, QStringLiteral("on_delete")), {}, {}, {}};
      at = keys.size() - 1;
    }
    const QString from = CatalogText(r, QStringLiteral("from"));
    keys[at].plainFrom << from;
    keys[at].from << db.fCol(from);
    const QString to = CatalogText(r, QStringLiteral("to"));
    if (!to.isEmpty()) keys[at].to << db.fCol(to);
  }
  dropped = false;
  QStringList clauses;
  for (const TKey& key : keys) {
    if (drop && !dropped && key.table.compare(drop->refTable, Qt::CaseInsensitive) == 0 && key.plainFrom == drop->columns) {
      dropped = true;
      continue;
    }
    QString clause = QStringLiteral("  FOREIGN KEY (") + key.from.join(QStringLiteral(", ")) + QStringLiteral(") REFERENCES ") + db.fTable(key.table);
    if (!key.to.isEmpty()) clause += QStringLiteral(" (") + key.to.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!key.onUpdate.isEmpty() && key.onUpdate != QLatin1String("NO ACTION")) clause += QStringLiteral(" ON UPDATE ") + key.onUpdate;
    if (!key.onDelete.isEmpty() && key.onDelete != QLatin1String("NO ACTION")) clause += QStringLiteral(" ON DELETE ") + key.onDelete;
    clauses << clause;
  }
  // The list gives the last declared key first: written back in the order they were declared.
  std::reverse(clauses.begin(), clauses.end());
  return clauses;
}

// Parts of a table statement the rebuild does not write again.
QString LostPart(const QString& create) {
  static const QRegularExpression lost(
      QStringLiteral("\\b(CHECK|COLLATE|UNIQUE|GENERATED|AS\\s*\\(|WITHOUT\\s+ROWID|DEFERRABLE|MATCH|STRICT|ON\\s+CONFLICT|DESC\\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = lost.match(create);
  return match.hasMatch() ? match.captured(1).toUpper() : QString();
}
} // namespace

TSqliteRebuild SqliteRebuildScript(TDb& db, const QString& table, const TSqliteTableChange& change) {
  TSqliteRebuild result;
  if (!db.CatalogConnected()) {
    result.problem = QStringLiteral("Not connected.");
    return result;
  }
  ISqlRunner& r = db.CatalogRunner();
  const QString create = StoredCreate(r, db, table);
  if (create.isEmpty()) {
    result.problem = QStringLiteral("Table ") + table + QStringLiteral(" not found.");
    return result;
  }
  if (const QString lost = LostPart(create); !lost.isEmpty()) {
    result.problem = QStringLiteral("The table cannot be rebuilt here: its definition holds ") + lost +
                     QStringLiteral(", which the rebuild would not keep.");
    return result;
  }
  QList<TInfoColumn> columns = InfoColumns(r, db, table);
  bool keyDropped = false;
  const QStringList keys = KeyClauses(r, db, table, change.dropKey, keyDropped);
  if (change.dropKey && !keyDropped) {
    result.problem = QStringLiteral("The foreign key of ") + table + QStringLiteral(" to ") + change.dropKey->refTable + QStringLiteral(" (") +
                     change.dropKey->columns.join(QStringLiteral(", ")) + QStringLiteral(") was not found.");
    return result;
  }
  const QStringList others = SqliteTableObjectSql(db, r, table, {QStringLiteral("index"), QStringLiteral("trigger")});

  if (change.column) {
    bool found = false;
    for (TInfoColumn& c : columns) {
      if (c.name != change.column->column) continue;
      found = true;
      c.type = change.column->newType;
      c.notNull = !change.column->nullable;
      const QString clause = getDefaultColumnValueFromCombo(db, change.column->defaultCombo);
      c.defaultValue = clause.startsWith(QLatin1String(" DEFAULT ")) ? clause.mid(9) : QString();
    }
    if (!found) {
      result.problem = QStringLiteral("Column ") + change.column->column + QStringLiteral(" not found.");
      return result;
    }
  }
  QStringList primary;
  if (change.primaryKey) {
    primary = *change.primaryKey;
  } else {
    QList<std::pair<int, QString>> ordered;
    for (const TInfoColumn& c : columns)
      if (c.pk > 0) ordered << std::pair<int, QString>(c.pk, c.name);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [position, name] : ordered) primary << name;
  }
  const bool autoincrement = create.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive) && primary.size() == 1;

  const QString temporary = QStringLiteral("_rebuild_") + table;
  QStringList lines;
  QStringList names;
  for (const TInfoColumn& c : columns) {
    QString line = QStringLiteral("  ") + db.fCol(c.name);
    if (!c.type.isEmpty()) line += QLatin1Char(' ') + c.type;
    if (autoincrement && c.name == primary.first()) line += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (c.notNull) line += QStringLiteral(" NOT NULL");
    if (!c.defaultValue.isEmpty()) line += QStringLiteral(" DEFAULT ") + c.defaultValue;
    lines << line;
    names << db.fCol(c.name);
  }
  if (!primary.isEmpty() && !autoincrement) {
    QStringList quoted;
    for (const QString& name : primary) quoted << db.fCol(name);
    lines << QStringLiteral("  PRIMARY KEY (") + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  lines << keys;
  const QString list = names.join(QStringLiteral(", "));
  QString script = QStringLiteral("CREATE TABLE ") + db.fTable(temporary) + QStringLiteral(" (\r\n") + lines.join(QStringLiteral(",\r\n")) +
                   QStringLiteral("\r\n)") + kEnd;
  script += QStringLiteral("INSERT INTO ") + db.fTable(temporary) + QStringLiteral(" (") + list + QStringLiteral(") SELECT ") + list +
            QStringLiteral(" FROM ") + db.fTable(table) + kEnd;
  if (autoincrement) {
    // The copy set the new table's sequence to the largest id left; the old table's value
    // is the one that counts, or ids of deleted rows would be handed out again.
    script += QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ") + db.fValue(temporary) + kEnd;
    script += QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ") + db.fValue(temporary) +
              QStringLiteral(", seq FROM sqlite_sequence WHERE name = ") + db.fValue(table) + kEnd;
  }
  script += QStringLiteral("DROP TABLE ") + db.fTable(table) + kEnd;
  script += QStringLiteral("ALTER TABLE ") + db.fTable(temporary) + QStringLiteral(" RENAME TO ") + db.fTable(table) + kEnd;
  for (const QString& statement : others) script += statement + kEnd;
  script += KeyCheckLine();
  result.script = script;
  return result;
}

QString RunSqliteRebuild(TDb& db, const QString& script) {
  if (!db.CatalogConnected()) return QStringLiteral("Not connected.");
  ISqlRunner& r = db.CatalogRunner();
  auto run = [&r](const QString& text) {
    Log().AddSql(text);
    r.SetText(text);
    r.ExecSQL();
  };
  // The connection's own state counts, not the record's setting: a query tab may have
  // switched enforcement on, and then dropping the old table would cascade into the rows
  // that reference it. The rename of the new table must not check the views and triggers
  // that name the old one (they name the table again once it is renamed).
  auto pragmaOn = [&r](const QString& name) {
    r.SetText(QStringLiteral("PRAGMA ") + name);
    r.Open();
    r.First();
    return !r.Eof() && CatalogText(r, name) == QLatin1String("1");
  };
  QString problem;
  bool shown = false;  // the runner has logged and shown it already
  bool enforced = false;
  bool legacyAlter = false;
  try {
    enforced = pragmaOn(QStringLiteral("foreign_keys"));
    legacyAlter = pragmaOn(QStringLiteral("legacy_alter_table"));
    if (enforced) run(QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (!legacyAlter) run(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    run(QStringLiteral("BEGIN"));
    // Rows that broke a key before (SQLite does not enforce keys by default) are the user's
    // business; only what the rebuild breaks stops it.
    QMap<QString, int> brokenBefore;
    try {
      brokenBefore = ForeignKeyProblems(r);
    } catch (const ESqlError& e) {
      problem = e.Message();
    }
    if (problem.isEmpty()) {
      try {
        // The check is made below, against the one made before; not a third time here.
        r.SetText(script.endsWith(KeyCheckLine()) ? script.chopped(KeyCheckLine().size()) : script);
        r.Execute();
      } catch (const ESqlError& e) {
        problem = e.Message();
        shown = true;
      }
    }
    try {
      if (problem.isEmpty()) {
        const QString broken = NewForeignKeyProblem(brokenBefore, ForeignKeyProblems(r));
        if (!broken.isEmpty())
          problem = QStringLiteral("The rebuilt table breaks a foreign key (table ") + broken + QStringLiteral("): nothing was changed.");
      }
      run(problem.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    } catch (const ESqlError& e) {
      if (problem.isEmpty()) problem = e.Message();
      try {
        run(QStringLiteral("ROLLBACK"));
      } catch (const ESqlError& again) {
        Log().AddNote(again.Message());
      }
    }
  } catch (const ESqlError& e) {
    if (problem.isEmpty()) problem = e.Message();
  }
  // Back to the connection's own settings, whatever happened above, each on its own so one
  // failing does not keep the other off. The rebuild's outcome stands either way.
  const auto restore = [&run](const QString& statement) {
    try {
      run(statement);
    } catch (const ESqlError& e) {
      Log().AddError(QStringLiteral("The connection's setting could not be restored (") + statement + QStringLiteral("): ") +
                     e.Message());
    }
  };
  if (enforced) restore(QStringLiteral("PRAGMA foreign_keys = ON"));
  if (!legacyAlter) restore(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
  if (!problem.isEmpty() && !shown) Log().AddError(problem);
  return problem;
}
