// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Set-up of the assistant's tests: the AI settings file pointing at a loopback fake service
// reached through the real HTTP seam, fixed machine facts, and a conversation host that
// records what the conversation shows.
#include "ai/AiConversationHost.h"
#include "ai/AiFlags.h"
#include "support/FakeAiService.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TDb;

class TRecordingHost : public IAiConversationHost {
public:
  QString Engine() override { return engine; }
  QString SelectedChatId() override { return chatId; }
  bool ChatHasMessages() override { return !lines.isEmpty(); }
  void Log(const QString& role, const QString& text) override { lines.append(role + QStringLiteral(": ") + text); }
  void StartProcessingAnimation() override { ++animationStarts; }
  void StopProcessingAnimation() override { ++animationStops; }
  void ClearQuestion() override { ++questionClears; }
  void ClearChat() override {
    lines.clear();
    ++chatClears;
  }
  void SaveHistory() override {
    ++saves;
    linesAtLastSave = static_cast<int>(lines.size());
  }
  void ScrollChatToEnd() override {}
  void ShowQuotaNotice(const QString& timeText) override { quotaNotices.append(timeText); }
  void ShowPartialAnswer(const QString& text) override { partials.append(text); }
  void EndPartialAnswer(bool keep) override {
    if (keep && !partials.isEmpty()) kept = partials.last();
  }
  QList<QPair<QString, QString>> Variables() override { return variables; }
  void WithOpenDb(const std::function<void(TDb*)>& step) override { step(db); }

  // The lines logged under `role`.
  QStringList Lines(const QString& role) const;

  QString engine = QStringLiteral("SQLite");
  QString chatId = QStringLiteral("{CHAT-1}");
  QList<QPair<QString, QString>> variables;
  TDb* db = nullptr;
  QStringList lines;  // "role: text"
  QStringList quotaNotices;
  QStringList partials;  // what a streamed answer showed, each time it grew
  QString kept;          // the streamed text kept when the question was stopped
  int animationStarts = 0;
  int animationStops = 0;
  int questionClears = 0;
  int chatClears = 0;
  int saves = 0;
  int linesAtLastSave = -1;  // the number of lines the last save saw
};

// The AI settings file with the given "[AI]" lines (after Host and Token).
void WriteAiSettings(const QString& host, const QByteArray& moreLines = QByteArray());

// Starts a fake service and points the settings file (Token "test-token", Language
// "sk-SK") at it; installs the real HTTP seam and fixed machine facts.
std::unique_ptr<TFakeAiService> StartFakeAiService();

class TAiServiceTest : public ::testing::Test {
protected:
  void SetUp() override { service = StartFakeAiService(); }

  std::unique_ptr<TFakeAiService> service;
  TAiFlags flags;
};

// The "prompt" member of a request body the fake service recorded.
QString PromptOf(const QByteArray& body);
