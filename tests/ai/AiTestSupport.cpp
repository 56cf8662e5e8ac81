// SPDX-License-Identifier: GPL-3.0-or-later
#include "AiTestSupport.h"

#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/real/SystemHttp.h"
#include "platform/scripted/ScriptedMachine.h"

#include <QFile>
#include <nlohmann/json.hpp>

// Returns the text after "role: " for each line of that role, in chat order.
QStringList TRecordingHost::Lines(const QString& role) const {
  QStringList found;
  const QString prefix = role + QStringLiteral(": ");
  for (const QString& line : lines)
    if (line.startsWith(prefix)) found.append(line.mid(prefix.size()));
  return found;
}

// Overwrites the settings file with the host, a fixed token and language, then appends moreLines
// as they are, so each extra line must end in its own newline; a failed open ends the function
// through ASSERT_TRUE.
void WriteAiSettings(const QString& host, const QByteArray& moreLines) {
  QFile file(AiSettingsFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[AI]\nHost=" + host.toUtf8() + "\nToken=test-token\nLanguage=sk-SK\n" + moreLines);
}

// The real HTTP seam makes requests actually travel to the loopback service, and the scripted
// machine supplies the fixed id that the user token is built from.
std::unique_ptr<TFakeAiService> StartFakeAiService() {
  auto service = std::make_unique<TFakeAiService>();
  Platform().setHttp(std::make_unique<TSystemHttp>());
  Platform().setMachine(std::make_unique<TScriptedMachine>());
  WriteAiSettings(service->Address());
  return service;
}

// Parses a request body and returns its "prompt" string; a body without that key throws from at().
QString PromptOf(const QByteArray& body) {
  return QString::fromStdString(nlohmann::ordered_json::parse(body.toStdString()).at("prompt").get<std::string>());
}
