// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/StartupFiles.h"

#include "catalog/connlist/SqliteFiles.h"
#include "catalog/selection/GoToRequest.h"

#include <QFileInfo>

namespace {
bool HasSuffixIn(const QFileInfo& info, const QStringList& suffixes) {
  // The suffix is the part after the last dot, compared ignoring case, so "Data.DB" counts as
  // "db".
  return suffixes.contains(info.suffix(), Qt::CaseInsensitive);
}
} // namespace

TStartupFileKind StartupFileKind(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return TStartupFileKind::Missing;
  if (!info.isFile() || !info.isReadable()) return TStartupFileKind::Unrecognised;
  // The header test runs before any name test, so a SQLite database named "x.sql" is still taken
  // as a database.
  if (HasSqliteHeader(path)) return TStartupFileKind::SqliteDatabase;
  static const QStringList databaseSuffixes{QStringLiteral("db"), QStringLiteral("sqlite"), QStringLiteral("sqlite3"),
                                            QStringLiteral("db3")};
  // A non-empty file with a database suffix but no SQLite header falls through, and it is
  // unrecognised unless it is named "*.sql".
  if (info.size() == 0 && HasSuffixIn(info, databaseSuffixes)) return TStartupFileKind::SqliteDatabase;
  if (HasSuffixIn(info, {QStringLiteral("sql")})) return TStartupFileKind::SqlScript;
  return TStartupFileKind::Unrecognised;
}

QString StartupFileProblem(const QString& path, TStartupFileKind kind) {
  switch (kind) {
  case TStartupFileKind::Missing:
    return QStringLiteral("The file ") + path + QStringLiteral(" does not exist.");
  case TStartupFileKind::Unrecognised:
    return QStringLiteral("The file ") + path + QStringLiteral(" is neither a SQLite database nor an SQL script (*.sql).");
  case TStartupFileKind::SqliteDatabase:
  // Kinds that can be opened have no problem text; the result is an empty string.
  case TStartupFileKind::SqlScript:
    break;
  }
  return QString();
}

TStartupFiles StartupFilesOf(const QStringList& arguments) {
  TStartupFiles files;
  // Index 0 is the program itself and is skipped.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments.at(i);
    // Options and go-to requests are left out. Every other argument lands in exactly one of the
    // three lists, and in command-line order.
    if (a.startsWith(QLatin1Char('-')) || ParseGoToArgument(a)) continue;
    const TStartupFileKind kind = StartupFileKind(a);
    if (kind == TStartupFileKind::SqliteDatabase) {
      files.databases << a;
    } else if (kind == TStartupFileKind::SqlScript) {
      files.scripts << a;
    } else {
      files.problems << StartupFileProblem(a, kind);
    }
  }
  return files;
}
