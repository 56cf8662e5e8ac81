#pragma once
// The runner on the live connection, the program's shared runner `sql`, and the markers
// that grids hold in place of values.
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TDbConnection.h"

#include <string_view>

// Written into a grid cell whose value is NULL.
inline const QString nullV = QStringLiteral("\u00B4n'u\u02C7l\u02C7l\u00B4");
inline constexpr std::string_view nullVUtf8 = "\xC2\xB4n'u\xCB\x87l\xCB\x87l\xC2\xB4";
// Shown in a grid cell in place of a binary large object.
inline const QString blobV = QStringLiteral("(blob)");
inline constexpr std::string_view blobVUtf8 = "(blob)";
// The page size of the data view.
inline constexpr int max_limit = 1000;

class TSql : public ISqlRunner {
public:
  explicit TSql(TDbConnection& connection = dbConnection) : connection_(&connection) {}

  // Binds the runner to a connection (a private runner for nested reads binds to the
  // connection of `sql`).
  void SetConnection(TDbConnection& connection) { connection_ = &connection; }
  TDbConnection& Connection() const { return *connection_; }

  QString Engine() const override { return connection_->Engine(); }
  qint64 LastInsertId() override;

protected:
  TBatchOutcome RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) override;

private:
  TDbConnection* connection_;
};

// The program's shared runner, bound to dbConnection.
extern TSql sql;
