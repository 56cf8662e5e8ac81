// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AI service's answer reduced to what the conversation uses, and the quota notice.
#include <QString>
#include <QStringList>

struct TAiAnswer {
  QString Command = QStringLiteral("none");  // "none", "need_schema", "need_function", "need_data"
  QString Content;                           // the answer text
  QStringList CommandParameter;              // table names, routine names or statements
  int ResetMinutes = 0;                      // minutes until the full quota is back; 0: no notice
};

// Never throws: empty or invalid JSON, or a root that is neither an object nor a string,
// gives the defaults. A string root is the answer text. In an object, "resetMinutes" and
// "data" are matched as written; the holder ("data" when it is an object, else the root)
// and its "action" are matched in any letter case.
TAiAnswer ParseAIResponse(const QString& responseText);

// "59 minutes", "1 hours and 1 minutes", "1 hours and 0 minutes".
QString QuotaTimeText(int resetMinutes);
// The chat's system message about the quota, with that time text.
QString QuotaNoticeText(const QString& timeText);
