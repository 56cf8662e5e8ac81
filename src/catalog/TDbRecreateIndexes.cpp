// SPDX-License-Identifier: GPL-3.0-or-later
// MS SQL: the script that rebuilds a table's indexes and primary key without the tenant
// column MANDANT, keeping the old definitions as comment lines.
#include "catalog/TDb.h"

namespace {
// A name inside a comment line: a line break would end the comment.
QString InComment(QString name) {
  // Both characters are replaced, so a name holding CR LF gets two spaces.
  name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return name;
}

// Collects the script's lines and joins them with CR LF. Names are bracket-quoted by the record's
// fTable and fCol.
class TRecreateScript {
public:
  TRecreateScript(const TDb& db, const QString& table) : db_(db), table_(table) {}

  void Line(const QString& line) { lines_ << line; }
  QString Text() const { return lines_.join(QLatin1String("\r\n")); }

  // The schema is always dbo.
  QString Table() const { return QStringLiteral("[dbo].") + db_.fTable(table_); }
  QString TableInComment() const { return QStringLiteral("[dbo].") + db_.fTable(InComment(table_)); }

  // T-SQL IF guards only the single statement after it, so the DROP line must follow directly.
  void IfExists(const TIndex& index) {
    Line(QStringLiteral("IF EXISTS (SELECT 0 FROM sys.indexes WHERE object_id = OBJECT_ID(") + db_.fValue(table_) +
         QStringLiteral(") AND NAME = ") + db_.fValue(index.name) + QLatin1Char(')'));
  }
  // One line per column, "," after each but the last; `prefix` makes them comments.
  void Columns(const QStringList& columns, const QString& prefix) {
    // For example, columns a and b give "\t[a] ASC," and then "\t[b] ASC".
    for (qsizetype i = 0; i < columns.size(); ++i) {
      // Line breaks are removed only from commented lines.
      const QString column = prefix.isEmpty() ? columns[i] : InComment(columns[i]);
      Line(prefix + QLatin1Char('\t') + db_.fCol(column) + QStringLiteral(" ASC") +
           (i + 1 < columns.size() ? QStringLiteral(",") : QString()));
    }
  }
  QString Index(const TIndex& index, bool comment) const {
    return db_.fTable(comment ? InComment(index.name) : index.name);
  }

private:
  const TDb& db_;
  QString table_;
  QStringList lines_;
};
} // namespace

// Other engines get an empty string. The script's order is: drop the nonclustered indexes, write
// their old definitions as comments, and create them with getColumns2. Then it drops the primary
// keys, writes the old keys as comments, and adds the new ones.
QString TDb::GetScriptRecreateIndexes(const TTable& Table) {
  if (!isMsSql()) return {};
  QList<const TIndex*> plain;
  QList<const TIndex*> primary;
  if (const TIndexList* list = GetIndexes(Table.Name)) {
    for (const auto& index : *list) {
      // A heap has no index to rebuild, and an index of MANDANT alone cannot be re-created.
      if (index->name == QLatin1String("---") || index->getColumns2().isEmpty()) continue;
      (index->is_primaryKey ? primary : plain) << index.get();
    }
  }
  TRecreateScript s(*this, Table.Name);
  // Every index is dropped before any is created again under the same name.
  for (const TIndex* index : plain) {
    s.IfExists(*index);
    s.Line(QStringLiteral("DROP INDEX ") + s.Index(*index, false) + QStringLiteral(" ON ") + s.Table());
    s.Line(QStringLiteral("GO"));
    s.Line(QString());
  }
  s.Line(QStringLiteral("SET ANSI_PADDING ON"));
  s.Line(QStringLiteral("GO"));
  s.Line(QString());
  for (const TIndex* index : plain) {
    // The commented old definitions list getColumns; the new ones below use getColumns2.
    s.Line(QStringLiteral("--CREATE NONCLUSTERED INDEX ") + s.Index(*index, true) + QStringLiteral(" ON ") +
           s.TableInComment());
    s.Line(QStringLiteral("--("));
    s.Columns(index->getColumns(), QStringLiteral("--"));
    s.Line(QStringLiteral("--) ON [PRIMARY]"));
    s.Line(QStringLiteral("--GO"));
    s.Line(QString());
  }
  for (const TIndex* index : plain) {
    s.Line(QStringLiteral("CREATE NONCLUSTERED INDEX ") + s.Index(*index, false) + QStringLiteral(" ON ") + s.Table());
    s.Line(QStringLiteral("("));
    s.Columns(index->getColumns2(), QString());
    s.Line(QStringLiteral(") ON [PRIMARY]"));
    s.Line(QStringLiteral("GO"));
    s.Line(QString());
  }
  // Primary key constraints are dropped only after the nonclustered indexes are rebuilt.
  for (const TIndex* index : primary) {
    s.IfExists(*index);
    s.Line(QStringLiteral("ALTER TABLE ") + s.Table() + QStringLiteral(" DROP CONSTRAINT ") + s.Index(*index, false) +
           QStringLiteral(" WITH ( ONLINE = OFF )"));
    s.Line(QStringLiteral("GO"));
    s.Line(QString());
  }
  s.Line(QStringLiteral("-- old primary key"));
  s.Line(QString());
  for (const TIndex* index : primary) {
    s.Line(QStringLiteral("--ALTER TABLE ") + s.TableInComment() + QStringLiteral(" ADD CONSTRAINT ") +
           s.Index(*index, true) + QStringLiteral(" PRIMARY KEY CLUSTERED"));
    s.Line(QStringLiteral("--("));
    s.Columns(index->getColumns(), QStringLiteral("--"));
    s.Line(QStringLiteral("--) ON [PRIMARY]"));
    s.Line(QStringLiteral("--GO"));
    s.Line(QString());
  }
  s.Line(QStringLiteral("-- new primary key"));
  s.Line(QString());
  for (const TIndex* index : primary) {
    s.Line(QStringLiteral("ALTER TABLE ") + s.Table() + QStringLiteral(" ADD  CONSTRAINT ") + s.Index(*index, false) +
           QStringLiteral(" PRIMARY KEY CLUSTERED"));
    s.Line(QStringLiteral("("));
    s.Columns(index->getColumns2(), QString());
    s.Line(QStringLiteral(")ON [PRIMARY]"));
    s.Line(QString());
    // One row per primary key goes into IndexRefactorTrack, in the same batch as its ADD
    // CONSTRAINT, before GO.
    s.Line(QStringLiteral("insert into IndexRefactorTrack([tablename],[indexrefactored]) select ") +
           fValue(Table.Name) + QStringLiteral(",1"));
    s.Line(QStringLiteral("GO"));
    s.Line(QString());
  }
  // With no indexes the script still holds SET ANSI_PADDING and the two header comments.
  return s.Text();
}
