// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptLiteral.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

namespace {
// A name character is a letter, a digit or an underscore, so a run such as `col_1` is treated as
// one bare word.
bool NameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Rewrites the script literal as JSON in one pass. Quoted strings are copied as written, every
// bare run of name characters is put in quotes, and a comma followed only by whitespace before `]`
// is dropped. Numbers get quoted too, so `[{a:1}, ]` becomes `[{"a":"1"} ]`.
QString ToJson(const QString& script) {
  QString out;
  bool inString = false;
  for (qsizetype i = 0; i < script.size(); ++i) {
    const QChar c = script[i];
    if (inString) {
      out += c;
      // A backslash copies the next character along with it, so `\"` inside a string does not end
      // the string.
      if (c == QLatin1Char('\\') && i + 1 < script.size()) out += script[++i];
      else if (c == QLatin1Char('"')) inString = false;
      continue;
    }
    if (c == QLatin1Char('"')) {
      inString = true;
      out += c;
    } else if (NameChar(c)) {
      qsizetype end = i;
      while (end < script.size() && NameChar(script[end])) ++end;
      out += QLatin1Char('"') + script.mid(i, end - i) + QLatin1Char('"');
      // The loop's own increment moves past the last name character, so `i` is set one short of
      // `end`.
      i = end - 1;
    } else if (c == QLatin1Char(',')) {
      qsizetype next = i + 1;
      while (next < script.size() && script[next].isSpace()) ++next;
      // Only commas before `]` are dropped. A comma before `}`, or one that ends the text, is kept
      // unless `]` follows it.
      if (next >= script.size() || script[next] != QLatin1Char(']')) out += c;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

QJsonArray ReadScriptArray(const QString& pageText) {
  const QString start = QStringLiteral("<script>var arr_tables = ");
  const qsizetype from = pageText.indexOf(start);
  const qsizetype to = pageText.indexOf(QStringLiteral(";</script>"), from);
  EXPECT_GE(from, 0);
  EXPECT_GT(to, from);
  // The expectations above have already recorded the failure, so the caller just gets an empty
  // array.
  if (from < 0 || to < from) return {};
  const QString script = pageText.mid(from + start.size(), to - from - start.size());
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(ToJson(script).toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " at " << error.offset;
  EXPECT_TRUE(doc.isArray());
  return doc.array();
}
