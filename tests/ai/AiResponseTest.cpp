// SPDX-License-Identifier: GPL-3.0-or-later
// The AI service's answers reduced to command, text, parameters and quota; the texts made
// of one-shot answers.
#include "AiTestSupport.h"

#include "ai/AiOneShot.h"
#include "ai/AiResponse.h"
#include "support/CaseName.h"

namespace {

// One parse case: the raw answer and the expected command ("none" without an action), text,
// parameters and resetMinutes.
struct TParseCase {
  const char* name;
  const char* answer;
  const char* command;
  const char* content;
  QStringList parameters;
  int resetMinutes;
};

class ParseAIResponseCases : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseAIResponseCases, GivesCommandTextParametersAndQuota) {
  const TParseCase& c = GetParam();
  const TAiAnswer answer = ParseAIResponse(QString::fromUtf8(c.answer));
  EXPECT_EQ(answer.Command, QString::fromUtf8(c.command));
  EXPECT_EQ(answer.Content, QString::fromUtf8(c.content));
  EXPECT_EQ(answer.CommandParameter, c.parameters);
  EXPECT_EQ(answer.ResetMinutes, c.resetMinutes);
}

// The text_response, action, command and parameter keys match in any case, but data and
// resetMinutes only as written; a repeated text key puts the later text first, joined by CRLF; a
// repeated command keeps the later one; a string parameter becomes a one-item list, and non-string
// items become their compact JSON; invalid JSON, blank input, an array root and wrongly typed
// values all give "none" with empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAIResponseCases,
    ::testing::Values(
        TParseCase{"text only", R"({"text_response":"Hi"})", "none", "Hi", {}, 0},
        TParseCase{"data with schema request",
                   R"({"data":{"text_response":"Look","action":{"command":"need_schema","parameter":["a","b"]}}})",
                   "need_schema", "Look", {QStringLiteral("a"), QStringLiteral("b")}, 0},
        TParseCase{"single string parameter", R"({"action":{"command":"need_data","parameter":"SELECT 1"}})", "need_data", "",
                   {QStringLiteral("SELECT 1")}, 0},
        TParseCase{"number element as JSON", R"({"action":{"command":"need_function","parameter":["f",12,{"x":1}]}})",
                   "need_function", "", {QStringLiteral("f"), QStringLiteral("12"), QStringLiteral(R"({"x":1})")}, 0},
        TParseCase{"string root", R"("just text")", "none", "just text", {}, 0},
        TParseCase{"names of holder and action in any case",
                   R"({"Data":{"x":1},"TEXT_Response":"T","Action":{"Command":"need_schema","PARAMETER":"t"}})", "need_schema",
                   "T", {QStringLiteral("t")}, 0},
        TParseCase{"resetMinutes and data only as written", R"({"ResetMinutes":5,"DATA":{"text_response":"inner"},"text_response":"outer"})",
                   "none", "outer", {}, 0},
        TParseCase{"later text in front", R"({"text_response":"first","TEXT_RESPONSE":"second"})", "none", "second\r\nfirst", {}, 0},
        TParseCase{"later command wins", R"({"action":{"command":"need_data","command":"none"}})", "none", "", {}, 0},
        TParseCase{"quota number", R"({"resetMinutes":59,"data":{"text_response":"q"}})", "none", "q", {}, 59},
        TParseCase{"quota string", R"({"resetMinutes":"120"})", "none", "", {}, 120},
        TParseCase{"quota not a number", R"({"resetMinutes":"soon"})", "none", "", {}, 0},
        TParseCase{"wrong types ignored", R"({"text_response":5,"action":"need_schema"})", "none", "", {}, 0},
        TParseCase{"invalid JSON", R"({"text_response":)", "none", "", {}, 0},
        TParseCase{"empty", "  ", "none", "", {}, 0}, TParseCase{"array root", R"([1,2])", "none", "", {}, 0}),
    TCaseName());

// Under 60 minutes the text is minutes only; from 60 on it is hours and minutes, so 61 gives 1 and
// 1 and 120 gives 2 and 0, always with the plural words.
TEST(AiQuota, TimeTextAndNotice) {
  EXPECT_EQ(QuotaTimeText(59), QStringLiteral("59 minutes"));
  EXPECT_EQ(QuotaTimeText(61), QStringLiteral("1 hours and 1 minutes"));
  EXPECT_EQ(QuotaTimeText(ParseAIResponse(QStringLiteral(R"({"resetMinutes":"120"})")).ResetMinutes),
            QStringLiteral("2 hours and 0 minutes"));
  EXPECT_EQ(QuotaTimeText(60), QStringLiteral("1 hours and 0 minutes"));
  EXPECT_EQ(QuotaNoticeText(QStringLiteral("59 minutes")),
            QStringLiteral("You have reached your daily quota of questions.\r\nYou have been automatically redirected to the base "
                           "model. Full access will be restored in 59 minutes."));
}

// One clean-up case: the model's raw answer and the bare condition expected from it.
struct TRepairCase {
  const char* name;
  const char* answer;
  const char* condition;
};

class RepairCleanUp : public ::testing::TestWithParam<TRepairCase> {};

// CleanRepairedCondition trims spaces, unwraps a code fence with any language tag, drops a leading
// WHERE in any case and trailing semicolons with spaces; a WHERE inside the condition stays, and
// an empty fence gives an empty text.
TEST_P(RepairCleanUp, LeavesTheBareCondition) {
  EXPECT_EQ(CleanRepairedCondition(QString::fromUtf8(GetParam().answer)), QString::fromUtf8(GetParam().condition));
}

INSTANTIATE_TEST_SUITE_P(Cases, RepairCleanUp,
                         ::testing::Values(TRepairCase{"fence where semicolons", "```SQL\nWHERE id = 1;;\n```", "id = 1"},
                                           TRepairCase{"plain fence", " ```\nwhere a > 2 ; \n``` ", "a > 2"},
                                           TRepairCase{"bare", "name LIKE 'x%'", "name LIKE 'x%'"},
                                           TRepairCase{"where inside stays", "a = 1 OR b IN (SELECT c FROM t WHERE d)",
                                                       "a = 1 OR b IN (SELECT c FROM t WHERE d)"},
                                           TRepairCase{"nothing", "```sql\n```", ""}),
                         TCaseName());

using AiTitleTest = TAiServiceTest;

// A 70-character answer and a 500 failure both fall back to the question's first 50 characters
// plus "..."; a short answer is stripped of its spaces, quotes and trailing period.
TEST_F(AiTitleTest, ALongOrFailedTitleAnswerLeavesTheQuestionsStart) {
  const QString question = QStringLiteral("Which customers ordered more than ten items in the last three months?");
  const QString start = question.left(50) + QStringLiteral("...");
  service->QueueJson(R"({"text_response":")" + QByteArray(70, 'x') + R"("})");
  EXPECT_EQ(GenerateTitleFromQuestion({QStringLiteral("en")}, question, QString(), flags), start);
  service->Queue({500, "down", 0, false});
  EXPECT_EQ(GenerateTitleFromQuestion({QStringLiteral("en")}, question, QString(), flags), start);
  service->QueueJson(R"({"text_response":" \"Big customers.\" "})");
  EXPECT_EQ(GenerateTitleFromQuestion({QStringLiteral("en")}, question, QString(), flags), QStringLiteral("Big customers"));
  // One request per call: a failed title is not retried.
  EXPECT_EQ(service->Requests().size(), 3);
}

}  // namespace
