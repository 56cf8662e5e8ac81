// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TrunSql.h"

#include "catalog/TDb.h"
#include "catalog/connlist/SelectedDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/ISqlRunner.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/SqlScript.h"
#include "foundation/sql/SqlTransaction.h"
#include "platform/Platform.h"

namespace {
TrunSql::TQuestion& QuestionHook() {
  static TrunSql::TQuestion hook;
  return hook;
}

// Without the dialog: a message box that shows the statement, "Run it" or "Cancel".
std::optional<QString> AskWithMessageBox(const QString& message, const QString& statement) {
  TMessageBoxRequest request;
  request.text = message + QLatin1String("\n\n") + statement;
  request.caption = QStringLiteral("Question");
  request.type = TMsgDlgType::mtConfirmation;
  request.buttons = mbOK | mbCancel;
  request.buttonCaptions.insert(mbOK, QStringLiteral("Run it"));
  request.buttonCaptions.insert(mbCancel, QStringLiteral("Cancel"));
  if (Platform().messageBoxes().show(request) != mrOk) return std::nullopt;
  return statement;
}

void CopyParamValues(const TSqlParams* from, ISqlRunner& runner) {
  if (from == nullptr) return;
  for (int i = 0; i < from->Count(); ++i) {
    const TSqlParam& source = (*from)[i];
    if (TSqlParam* target = runner.FindParam(source.Name())) {
      target->SetValue(source.Value());
      target->SetDataType(source.DataType());
    }
  }
}
} // namespace

bool TrunSql::Connect(TDb& db) {
  try {
    return db.CatalogConnected();
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return false;
  }
}

void TrunSql::SetQuestion(const TQuestion& question) { QuestionHook() = question; }

bool TrunSql::HasQuestion() { return static_cast<bool>(QuestionHook()); }

std::optional<QString> TrunSql::Ask(const QString& message, const QString& statement) {
  return QuestionHook() ? QuestionHook()(message, statement) : AskWithMessageBox(message, statement);
}

bool TrunSql::showQuestion(const QString& message, const QString& statement, const TSqlParams* params,
                           const QString& fileName, TDb* db) {
  Q_UNUSED(fileName);  // the template controls stay hidden
  const std::optional<QString> confirmed = Ask(message, statement);
  if (!confirmed) return false;
  if (db == nullptr) db = GetSelectedDb();
  if (db == nullptr) return false;
  return RunBatches(*confirmed, *db, params);
}

bool TrunSql::RunBatches(const QString& script, TDb& db, const TSqlParams* params) {
  const QStringList batches = SplitSqlScript(script);
  if (batches.isEmpty()) return false;  // nothing ran: nothing for the caller to mirror
  const auto runBatch = [&](const QString& batch) {
    ISqlRunner& runner = db.CatalogRunner();
    runner.SetText(batch);
    CopyParamValues(params, runner);
    runner.Execute();
  };
  if (batches.size() > 1 && db.isPostgres()) {
    // PostgreSQL's schema changes are transactional: the batches of one change go together,
    // so a failing step leaves the tables as they were.
    if (!Connect(db)) return false;
    try {
      RunInTransaction(db.CatalogRunner(), [&] {
        for (const QString& batch : batches) runBatch(batch);
      });
    } catch (const ESqlError& e) {
      if (e.Message() == OpenTransactionMessage()) Log().AddError(e.Message());
      return false;  // a failing batch was logged and offered to the assistant by the runner
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
  for (const QString& batch : batches) {
    if (!Connect(db)) return false;
    try {
      runBatch(batch);
    } catch (const std::exception&) {
      return false;  // logged and offered to the assistant by the runner
    }
  }
  return true;
}

QString TrunSql::Exec(const QString& statement, TDb& db, const TSqlParams* params) {
  if (!db.CatalogConnected())
    throw ESqlError(SqlLayerMessage(QStringLiteral("The connection \"%1\" is not open.").arg(db.name)));
  ISqlRunner& runner = db.CatalogRunner();
  runner.SetText(statement);
  CopyParamValues(params, runner);
  runner.Execute();
  const qint64 key = runner.LastInsertId();
  return key == 0 ? QString() : QString::number(key);
}
