#include "foundation/sql/ReadOnlyQuery.h"

#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/QueryTimeLimit.h"
#include "foundation/sql/SqlErrors.h"

namespace {
bool IsEngine(const QString& engine, const char* tag) { return engine.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0; }
} // namespace

QString TReadOnlyScope::BeginSql(const QString& engine) {
  if (IsEngine(engine, "SQLITE")) return QStringLiteral("PRAGMA query_only = ON");
  if (IsEngine(engine, "MSSQL")) return QStringLiteral("BEGIN TRANSACTION");
  return QStringLiteral("START TRANSACTION READ ONLY");
}

QString TReadOnlyScope::EndSql(const QString& engine) {
  if (IsEngine(engine, "SQLITE")) return QStringLiteral("PRAGMA query_only = OFF");
  if (IsEngine(engine, "MSSQL")) return QStringLiteral("ROLLBACK TRANSACTION");
  return QStringLiteral("ROLLBACK");
}

QString TReadOnlyScope::OpenTransactionRefusal() {
  return QStringLiteral("The query was not run: the connection has an open transaction. Commit it or roll it back first.");
}

TReadOnlyScope::TReadOnlyScope(ISqlRunner& control, int timeLimitMs) : control_(control) {
  // MySQL/MariaDB would commit an open transaction when the read-only one starts, and MS
  // SQL's rollback at the end would undo it.
  if (!IsEngine(control_.Engine(), "SQLITE") && control_.InTransaction() == 1) throw ESqlError(OpenTransactionRefusal());
  Run(BeginSql(control_.Engine()));
  const QString lockTimeout = LockTimeoutSql(control_.Engine(), timeLimitMs);
  if (!lockTimeout.isEmpty()) {
    try {
      Run(lockTimeout);
    } catch (...) {
      Run(EndSql(control_.Engine()));
      throw;
    }
    lockTimeoutSet_ = true;
  }
  control_.SetSingleReadOnlyQuery(true);
}

TReadOnlyScope::~TReadOnlyScope() {
  control_.SetSingleReadOnlyQuery(false);
  try {
    Run(EndSql(control_.Engine()));
    if (lockTimeoutSet_) Run(LockTimeoutEndSql(control_.Engine()));
  } catch (...) {  // NOLINT(bugprone-empty-catch): a lost connection has ended the session already
  }
}

void TReadOnlyScope::Run(const QString& statement) {
  control_.SetText(statement);
  control_.ExecSQL();
}
