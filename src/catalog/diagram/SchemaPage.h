// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schema page: an HTML page listing every table of a database with the keys that
// reference it and the keys it holds, for viewing in a browser. The page carries the data
// (a script array `arr_tables`) and empty containers; a script loaded from `scriptSrc`
// fills them.
#include <QDateTime>
#include <QString>
#include <vector>

// One key as the page lists it, seen from a table: the table on the other side.
struct TSchemaPageRef {
  QString id;         // the other table
  QString desc;       // its description; empty when it is not in the catalog
  QString fk;         // the constraint name
  QString cols;       // the key's columns
  QString colsr;      // the referenced columns
  QString colsDesc;   // the key's columns with their descriptions
  QString colsrDesc;  // the referenced columns with their descriptions
};

struct TSchemaPageTable {
  QString id;
  QString desc;
  std::vector<TSchemaPageRef> refs;   // keys of other tables referencing this one
  std::vector<TSchemaPageRef> refsr;  // keys of this table
};

// Text as the content of a double-quoted script string: "\", the double quote and control
// characters escaped, and "<" written as \u003c, so no text can end the script element.
QString ScriptStringContent(const QString& text);

// "var arr_tables = [" + one entry per table, each ending "}, " CR LF + "];". Descriptions
// carry "´" in place of double quotes.
QString SchemaPageArray(const std::vector<TSchemaPageTable>& tables);

// The whole page, every line ended by CR LF. The title names the connection and the time
// (the locale's short date, then HH:mm:ss).
QString SchemaPageText(const QString& connectionName, const QDateTime& at, const QString& scriptSrc,
                       const std::vector<TSchemaPageTable>& tables);

// Where the page loads its script from: site + "/js/database_schema.js", or the relative
// "js/database_schema.js" (the copy written beside the page) when no site is set.
QString SchemaScriptSrc(const QString& site);
