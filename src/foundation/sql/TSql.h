// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runner on the live connection, the program's shared runner `sql`, and the markers
// that grids hold in place of values.
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlMarkers.h"
#include "foundation/sql/TDbConnection.h"

class TSql : public ISqlRunner {
public:
  explicit TSql(TDbConnection& connection = dbConnection) : connection_(&connection) {}

  // Binds the runner to a connection (a private runner for nested reads binds to the
  // connection of `sql`).
  void SetConnection(TDbConnection& connection) { connection_ = &connection; }
  TDbConnection& Connection() const { return *connection_; }

  TEngine Engine() const override { return connection_->Engine(); }
  qint64 LastInsertId() override;
  int InTransaction() override;
  QString ServerVersion() const override { return connection_->ServerVersion(); }
  // On the connection: every runner of it keeps to one read-only query while it is on.
  void SetSingleReadOnlyQuery(bool on) override { connection_->SetSingleReadOnlyQuery(on); }
  bool SingleReadOnlyQuery() const override { return connection_->SingleReadOnlyQuery(); }

protected:
  TBatchOutcome RunBatch(const QString& text, const TSqlParams& params, TSqlResult& result) override;
  TBatchOutcome RunBatchBytes(const QByteArray& bytes, TSqlResult& result) override;
  TBatchOutcome RunCopyInBytes(const QByteArray& statement, const QByteArray& rows) override;

private:
  TDbConnection* connection_;
};

// The program's shared runner, bound to dbConnection.
extern TSql sql;
