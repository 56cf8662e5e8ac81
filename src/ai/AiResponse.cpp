// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiResponse.h"

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::ordered_json;

// get<std::string> throws on a value that is not a string, so every caller checks is_string first.
QString Text(const json& value) { return QString::fromStdString(value.get<std::string>()); }

// Keys match in any letter case: "Text_Response" counts as "text_response".
bool NameIs(const std::string& name, const char* wanted) { return QString::fromStdString(name).toLower() == QLatin1String(wanted); }

// An integer is taken as is, another number is truncated (90.7 gives 90), a string is trimmed and
// parsed (" 45 " gives 45), and anything else, an unparsable string included, gives 0.
int Minutes(const json& value) {
  if (value.is_number_integer()) return static_cast<int>(value.get<long long>());
  if (value.is_number()) return static_cast<int>(value.get<double>());
  if (value.is_string()) {
    bool ok = false;
    const int minutes = Text(value).trimmed().toInt(&ok);
    return ok ? minutes : 0;
  }
  return 0;
}

void ReadAction(const json& action, TAiAnswer& answer) {
  for (const auto& [name, value] : action.items()) {
    // A later matching key overwrites an earlier one; an array "parameter" replaces the whole
    // list, and a non-string element is kept as its JSON text (5 becomes "5").
    if (NameIs(name, "command") && value.is_string()) {
      answer.Command = Text(value);
    } else if (NameIs(name, "parameter") && value.is_array()) {
      answer.CommandParameter.clear();
      for (const json& element : value)
        answer.CommandParameter.append(element.is_string() ? Text(element) : QString::fromStdString(element.dump()));
    } else if (NameIs(name, "parameter") && value.is_string()) {
      answer.CommandParameter = QStringList{Text(value)};
    }
  }
}
}  // namespace

TAiAnswer ParseAIResponse(const QString& responseText) {
  TAiAnswer answer;
  if (responseText.trimmed().isEmpty()) return answer;
  // With no callback and exceptions turned off, bad JSON yields a discarded value instead of
  // throwing.
  const json root = json::parse(responseText.toStdString(), nullptr, false);
  if (root.is_discarded()) return answer;
  if (root.is_string()) {
    answer.Content = Text(root);
    return answer;
  }
  if (!root.is_object()) return answer;
  // "resetMinutes" is read from the root even when the fields sit under "data".
  if (const auto minutes = root.find("resetMinutes"); minutes != root.end()) answer.ResetMinutes = Minutes(*minutes);
  const auto data = root.find("data");
  const json& holder = data != root.end() && data->is_object() ? *data : root;
  for (const auto& [name, value] : holder.items()) {
    if (NameIs(name, "text_response") && value.is_string()) {
      // When two keys match "text_response" in different cases, the later text goes first: "a"
      // then "b" gives "b" CR LF "a".
      answer.Content = answer.Content.isEmpty() ? Text(value) : Text(value) + QStringLiteral("\r\n") + answer.Content;
    } else if (NameIs(name, "action") && value.is_object()) {
      ReadAction(value, answer);
    }
  }
  return answer;
}

QString QuotaTimeText(int resetMinutes) {
  // For example 125 gives 2 hours and 5 minutes; anything under 60 leaves out the hours.
  const int hours = resetMinutes / 60;
  const int minutes = resetMinutes % 60;
  if (hours == 0) return QStringLiteral("%1 minutes").arg(minutes);
  return QStringLiteral("%1 hours and %2 minutes").arg(hours).arg(minutes);
}

QString QuotaNoticeText(const QString& timeText) {
  return QStringLiteral("You have reached your daily quota of questions.\r\nYou have been automatically redirected to the "
                        "base model. Full access will be restored in %1.")
      .arg(timeText);
}
