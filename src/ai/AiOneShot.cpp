// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiOneShot.h"

#include "ai/AiRequest.h"
#include "ai/AiResponse.h"
#include "ai/AiUserToken.h"
#include "catalog/TDb.h"
#include "foundation/config/AiSettings.h"

#include <QRegularExpression>

namespace {
// Sends requests outside any chat. SendSimpleRequest is the shared path: a request built as a
// chat's, but with a new GetUniqueID identifier and a max_tokens limit, returning the parsed text.
// The title and the filter repair build their prompts on top of it. The repair is split in two:
// FilterRepairRequest reads settings and the catalog, then AskFilterRepair only exchanges with the
// service, so the two steps can run on different threads.
const QString kCrLf = QStringLiteral("\r\n");
// Token limits for the answer: 30 for a title, 300 for a repaired condition.
constexpr int kTitleTokens = 30;
constexpr int kRepairTokens = 300;
}  // namespace

QString SendSimpleRequest(const TAISettings& settings, const QString& prompt, int maxTokens, const QString& engine,
                          const TAiFlags& flags) {
  nlohmann::ordered_json request = BuildRequestJson(settings, prompt, engine, GetUniqueID());
  request["max_tokens"] = maxTokens;
  const QString answer = ExecuteRequest(AsciiJson(request), flags);
  // An empty answer is returned as "" without parsing.
  if (answer.isEmpty()) return {};
  return ParseAIResponse(answer).Content;
}

QString GenerateTitleFromQuestion(const TAISettings& settings, const QString& question, const QString& engine,
                                  const TAiFlags& flags) {
  // The fallback always gets "...", even for a short question: "Hi" becomes "Hi...".
  QString title = question.left(50) + QStringLiteral("...");
  try {
    QString answer = SendSimpleRequest(settings, QStringLiteral("ACTION:TITLE Query: ") + question, kTitleTokens, engine, flags);
    // The raw answer must be under 100 characters. After trimming and removing every '"' and '.',
    // it must be 1 to 60 characters, so "\"Sales by month.\"" gives Sales by month.
    if (!answer.isEmpty() && answer.size() < 100) {
      answer = answer.trimmed().remove(QLatin1Char('"')).remove(QLatin1Char('.'));
      if (!answer.isEmpty() && answer.size() <= 60) title = answer;
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failed title request leaves the starting title
  }
  return title;
}

QString CleanRepairedCondition(const QString& answer) {
  static const QRegularExpression sqlFence(QStringLiteral("```sql"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression leadingWhere(QStringLiteral("^WHERE "), QRegularExpression::CaseInsensitiveOption);
  QString condition = answer.trimmed();
  // Traced: "```sql\nWHERE a = 1;\n```" loses both fences, is trimmed to "WHERE a = 1;", loses
  // "WHERE " and then the ';', and ends as "a = 1". The pattern needs a space after WHERE.
  condition.remove(sqlFence);
  condition.remove(QStringLiteral("```"));
  condition = condition.trimmed();
  condition.remove(leadingWhere);
  condition = condition.trimmed();
  // Each pass removes one ';' and trims, so "a = 1 ; ;" becomes "a = 1".
  while (condition.endsWith(QLatin1Char(';'))) {
    condition.chop(1);
    condition = condition.trimmed();
  }
  return condition;
}

QString FilterRepairPrompt(const QString& tableName, const QString& definition, const QString& query, const QString& error) {
  return QStringLiteral("Fix the SQL condition in the following query. Return ONLY the corrected condition that belongs "
                        "after WHERE. Do not return the word WHERE, SQL code fences, comments, explanation, ORDER BY or LIMIT.") +
         kCrLf + kCrLf + QStringLiteral("Current table: ") + tableName + kCrLf + QStringLiteral("Table definition:") + kCrLf +
         definition + kCrLf + kCrLf + QStringLiteral("SQL query:") + kCrLf + query + kCrLf + kCrLf +
         QStringLiteral("Database error:") + kCrLf + error;
}

TFilterRepairAsk FilterRepairRequest(TDb& db, const QString& tableName, const QString& query, const QString& error) {
  TFilterRepairAsk ask;
  // Returns with wanted still false; AskFilterRepair then sends nothing.
  if (tableName.isEmpty() || query.trimmed().isEmpty()) return ask;
  if (!LoadAISettings(ask.settings)) return ask;
  if (!AiConfigured()) return ask;  // no service is set up: the filter's own error stands
  QString definition;
  // The definition stays empty when the catalog is not connected or the table is not found; the
  // prompt is still built.
  if (TTable* table = db.CatalogConnected() ? db.GetTableByName(tableName) : nullptr)
    definition = table->GetDefinition(db, db.CatalogRunner());
  ask.prompt = FilterRepairPrompt(tableName, definition, query, error);
  ask.engine = db.AssistantEngineName();
  ask.wanted = true;
  return ask;
}

QString AskFilterRepair(const TFilterRepairAsk& ask, const TAiFlags& flags) {
  if (!ask.wanted) return {};
  // An empty service answer stays empty after cleaning.
  return CleanRepairedCondition(SendSimpleRequest(ask.settings, ask.prompt, kRepairTokens, ask.engine, flags));
}

QString GenerateSqlCondition(TDb& db, const QString& tableName, const QString& query, const QString& error,
                             const TAiFlags& flags) {
  // Both steps run on the calling thread, so the catalog read happens wherever this is called.
  return AskFilterRepair(FilterRepairRequest(db, tableName, query, error), flags);
}
