// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-shot requests to the AI service, outside any chat: a new chat's title and the
// repair of a data filter condition that failed.
#include "ai/AiFlags.h"
#include "ai/TAISettings.h"

#include <QString>

class TDb;

// One request with a fresh chat identifier and "max_tokens"; the answer's text ("" when
// the answer is empty). Errors of the exchange pass to the caller.
QString SendSimpleRequest(const TAISettings& settings, const QString& prompt, int maxTokens, const QString& engine,
                          const TAiFlags& flags);

// The first 50 characters of the question + "...", or the service's title when it gives one
// of 1 to 60 characters (after trimming and removing '"' and '.'). Never throws.
QString GenerateTitleFromQuestion(const TAISettings& settings, const QString& question, const QString& engine,
                                  const TAiFlags& flags);

// A repair answer made into a bare condition: code fences, a leading "WHERE " and trailing
// ";"s removed, trimmed.
QString CleanRepairedCondition(const QString& answer);
// The prompt of a filter repair.
QString FilterRepairPrompt(const QString& tableName, const QString& definition, const QString& query, const QString& error);
// A filter repair in two steps: the question, read from the catalog on the window's thread,
// and the exchange with the service, which may run on any thread.
struct TFilterRepairAsk {
  bool wanted = false;  // false without a table or a query, with the assistant switched off or no service set
  TAISettings settings;
  QString prompt;
  QString engine;
};
TFilterRepairAsk FilterRepairRequest(TDb& db, const QString& tableName, const QString& query, const QString& error);
// The corrected condition; empty when none was wanted. Errors of the exchange pass on.
QString AskFilterRepair(const TFilterRepairAsk& ask, const TAiFlags& flags);
// Both steps on the calling thread: a corrected filter condition for `tableName` of `db`,
// whose statement `query` failed with `error`.
QString GenerateSqlCondition(TDb& db, const QString& tableName, const QString& query, const QString& error,
                             const TAiFlags& flags);
