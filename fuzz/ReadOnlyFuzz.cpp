// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only check, with two judges. SQLite: a text the check lets run on SQLite is one
// statement that SQLite itself reads as read-only, with nothing after it. MariaDB (the test
// server, when one runs): a text the check lets run on MySQL/MariaDB, run in a read-only
// transaction on a connection that takes several statements, neither changes the scratch
// database nor reads the sentinel file.
#include "FuzzMariaDb.h"
#include "FuzzSqlite.h"
#include "FuzzSupport.h"
#include "foundation/sql/ReadOnlyQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<QString> text = FuzzUtf8(FuzzBytes(data, size));
  if (!text) return 0;
  if (TFuzzMariaDb* judge = TFuzzMariaDb::Get(); judge != nullptr && ReadOnlyRefusal(*text, TEngine::MySql).isEmpty()) {
    FuzzContext(QStringLiteral("accepted for MariaDB: %1").arg(FuzzShow(*text)));
    judge->Judge(text->toUtf8());
  }
  if (!ReadOnlyRefusal(*text, TEngine::Sqlite).isEmpty()) return 0;
  FuzzContext(QStringLiteral("accepted: %1").arg(FuzzShow(*text)));
  static const TFuzzSqlite db = FuzzSqliteOpen();  // only prepares: never changes
  const QByteArray bytes = text->toUtf8();
  const char* const end = bytes.constData() + bytes.size();
  const TFuzzPrepared first = FuzzPrepare(db.get(), bytes.constData(), end);
  // A text SQLite cannot prepare, or in which it finds nothing to run (it reads only up to a
  // NUL character; the SQLite runner refuses such a text whole), runs nothing.
  if (first.rc != SQLITE_OK || !first.statement) return 0;
  FuzzCheck(sqlite3_stmt_readonly(first.statement.get()) != 0, QStringLiteral("SQLite says the statement writes"));
  // Nothing but blanks, comments and ";" may follow.
  for (const char* p = first.tail; p && p < end;) {
    const TFuzzPrepared next = FuzzPrepare(db.get(), p, end);
    FuzzCheck(next.rc != SQLITE_OK || !next.statement,
              QStringLiteral("a second statement follows: %1").arg(FuzzShow(QString::fromUtf8(p, end - p))));
    if (next.rc != SQLITE_OK || !next.tail || next.tail <= p) break;
    p = next.tail;
  }
  return 0;
}
