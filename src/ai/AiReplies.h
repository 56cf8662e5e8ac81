// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the conversation sends back when the AI service asks for more: table definitions,
// routine definitions, or the result of one read-only query. Each reads the catalog and runs
// statements only inside host.WithOpenDb, on the window's thread.
#include "ai/AiConversationHost.h"

#include <QString>
#include <QStringList>

class ISqlRunner;

inline constexpr int kDataReplyMaxRows = 200;

QString BuildSchemaReply(const QStringList& names, IAiConversationHost& host);
QString BuildFunctionsReply(const QStringList& names, IAiConversationHost& host);
// The statement runs only when it is one SELECT the read-only check lets through; it runs in
// a read-only session on a runner of its own and is logged to the activity log.
QString BuildDataReply(const QString& sqlText, IAiConversationHost& host);
// The text of a data reply for an open result (at most kDataReplyMaxRows rows, then the
// limit line when that many were read).
QString DataReplyText(ISqlRunner& result);
