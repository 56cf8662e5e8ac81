// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statements that open, commit and roll back a transaction on an engine; the texts are
// empty for an engine without transactions here.
#include "foundation/sql/Engine.h"

#include <QString>
#include <functional>

QString SqlBeginTransaction(TEngine engine);
QString SqlCommit(TEngine engine);
QString SqlRollback(TEngine engine);

class ISqlRunner;

// Runs `work` on the runner inside a transaction of its engine (none where the engine has
// none): committed when `work` returns, rolled back when it or the COMMIT throws, and the
// error thrown on. A failing rollback is logged as a note; the first error is the one that
// reaches the caller. With a transaction already open on the connection nothing runs and
// ESqlError(OpenTransactionMessage()) is thrown, so the user's own transaction stays as it is.
void RunInTransaction(ISqlRunner& runner, const std::function<void()>& work);
QString OpenTransactionMessage();
