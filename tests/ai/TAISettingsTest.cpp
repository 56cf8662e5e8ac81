// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/TAISettings.h"

#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Message boxes are swapped for a scripted recorder, so a test can count and read the boxes a load
// shows.
class TAISettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto b = std::make_unique<TScriptedMessageBoxes>();
    boxes = b.get();
    Platform().setMessageBoxes(std::move(b));
  }
  // Truncate makes each write hold only the given bytes. ASSERT_TRUE here returns from this helper
  // only, not from the calling test.
  static void Write(const QByteArray& bytes) {
    QFile file(AiSettingsFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  TScriptedMessageBoxes* boxes = nullptr;
};

// A disabled service shows exactly one box, and the load returns false before Language is filled
// in.
TEST_F(TAISettingsTest, DisabledShowsTheBoxAndRefuses) {
  Write("[AI]\nEnabled=0\nLanguage=de-DE\n");
  TAISettings settings;
  EXPECT_FALSE(LoadAISettings(settings));
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_EQ(boxes->shown[0].text, QStringLiteral("AI features are disabled in settings."));
  EXPECT_EQ(settings.Language, QString());
}

// The stored language is used word for word, suffix included. A blank or all-space value becomes
// "en", and a missing key falls back to the user's locale. No case shows a box.
TEST_F(TAISettingsTest, LanguageIsUsedAsStoredAndBlankIsEnglish) {
  struct TCase { QByteArray stored; QString expected; } cases[] = {
      {"Language=sk-SK - Slovak\n", QStringLiteral("sk-SK - Slovak")},
      {"Language=   \n", QStringLiteral("en")},
      {"Language=\n", QStringLiteral("en")},
      {"", QStringLiteral("en-US")},  // the user's locale in the tests
  };
  for (const auto& c : cases) {
    Write("[AI]\n" + c.stored);
    TAISettings settings;
    EXPECT_TRUE(LoadAISettings(settings)) << c.stored.constData();
    EXPECT_EQ(settings.Language, c.expected) << c.stored.constData();
  }
  EXPECT_TRUE(boxes->shown.isEmpty());
}

}  // namespace
