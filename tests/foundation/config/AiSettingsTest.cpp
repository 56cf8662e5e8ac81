// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/AiSettings.h"

#include "foundation/config/SecretStoreNote.h"
#include "foundation/files/Files.h"
#include "foundation/log/TLog.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedSecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Replaces the whole settings file. ASSERT_TRUE may return early here only because the function
// returns void.
void WriteSettings(const QByteArray& bytes) {
  QFile file(AiSettingsFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

TEST(AiSettingsTest, FileIsConfigIniInTheApplicationDataFolder) {
  EXPECT_EQ(AiSettingsFileName(), QDir(AppDataPath()).filePath(QStringLiteral("config.ini")));
}

TEST(AiSettingsTest, MissingFileGivesDefaults) {
  // With no file, AI is enabled, the language is en-US, the panel opens on start, the token is the
  // built-in default and both hosts are empty.
  EXPECT_TRUE(AiEnabled());
  EXPECT_EQ(AiLanguage(), QStringLiteral("en-US"));
  EXPECT_TRUE(AiOpenOnStart());
  EXPECT_EQ(AiToken(), QStringLiteral("Kzlorb582_nexq"));
  EXPECT_EQ(AiHost(), QString());
  EXPECT_EQ(TransferHost(), QString());
  EXPECT_FALSE(QFile::exists(AiSettingsFileName()));  // reading creates nothing
}

TEST(AiSettingsTest, StoredValuesAreRead) {
  // Both sections have a Host key. The test checks that each getter reads from its own section.
  // The lines end in CRLF.
  WriteSettings("[AI]\r\nEnabled=0\r\nLanguage=sk-SK - Slovak\r\nOpenOnStart=0\r\n"
                "Token=abc\r\nHost=ai.example.org\r\n\r\n[Transfer]\r\nHost=relay.example.org\r\n");
  EXPECT_FALSE(AiEnabled());
  EXPECT_EQ(AiLanguage(), QStringLiteral("sk-SK - Slovak"));
  EXPECT_FALSE(AiOpenOnStart());
  EXPECT_EQ(AiToken(), QStringLiteral("abc"));
  EXPECT_EQ(AiHost(), QStringLiteral("ai.example.org"));
  EXPECT_EQ(TransferHost(), QStringLiteral("relay.example.org"));
}

TEST(AiSettingsTest, ValuesWithCommasAreReadWhole) {
  // Commas are not list separators: each value comes back whole, spaces included. These lines end
  // in LF only.
  WriteSettings("[AI]\nToken=ab,c, d\nHost=ai.example.org,backup\nLanguage=en-GB, English\n"
                "[Transfer]\nHost=relay,x\n");
  EXPECT_EQ(AiToken(), QStringLiteral("ab,c, d"));
  EXPECT_EQ(AiHost(), QStringLiteral("ai.example.org,backup"));
  EXPECT_EQ(AiLanguage(), QStringLiteral("en-GB, English"));
  EXPECT_EQ(TransferHost(), QStringLiteral("relay,x"));
}

TEST(AiSettingsTest, QueryTimeLimitIsWholeSecondsAboveZero) {
  // With no file, the limit is 30 seconds.
  EXPECT_EQ(AiQueryTimeLimitSeconds(), 30);
  struct TCase { QByteArray text; int expected; } cases[] = {
      {"5", 5}, {" 120 ", 120}, {"0", 30}, {"-4", 30}, {"ten", 30}, {"", 30}};
  QByteArray padding;  // every file differs in size from the one before (no cached copy is read)
  for (const auto& c : cases) {
    padding += ';';
    WriteSettings(padding + "\n[AI]\nQueryTimeLimit=" + c.text + "\n");
    EXPECT_EQ(AiQueryTimeLimitSeconds(), c.expected) << c.text.constData();
  }
}

TEST(AiSettingsTest, BooleansAreNonZeroIntegers) {
  struct TCase { QByteArray text; bool expected; } cases[] = {
      {"5", true}, {"-1", true}, {"1", true}, {"0", false}, {"yes", true}, {"", true}};
  // A text that is no whole number gives the default (true for both keys).
  // Every file differs in size from the one before, so no cached copy of it is read.
  QByteArray padding;
  for (const auto& c : cases) {
    padding += ';';
    // Both keys get the same text, so one file checks both getters.
    WriteSettings(padding + "\n[AI]\nEnabled=" + c.text + "\nOpenOnStart=" + c.text + "\n");
    EXPECT_EQ(AiEnabled(), c.expected) << c.text.constData();
    EXPECT_EQ(AiOpenOnStart(), c.expected) << c.text.constData();
  }
}

TEST(AiSettingsTest, WritesCreateTheFolderAndUseOneAndZero) {
  const QString home = AppDataPath() + QStringLiteral("/nested");
  // The settings path is taken after the variable is set, so the writes below go under the nested
  // folder, which they must create.
  qputenv("KESTREL_HOME", home.toUtf8());
  SetAiOpenOnStart(false);
  SetAiLanguage(QStringLiteral("de-DE"));
  QFile file(AiSettingsFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("OpenOnStart=0")) << text.constData();
  // It may hold the service's token: its owner alone reads it.
  EXPECT_EQ(QFileInfo(AiSettingsFileName()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_FALSE(AiOpenOnStart());
  EXPECT_EQ(AiLanguage(), QStringLiteral("de-DE"));
  // Setting the value back writes 1 and reads back as true.
  SetAiOpenOnStart(true);
  EXPECT_TRUE(AiOpenOnStart());
}

QByteArray FileBytes() {
  QFile file(AiSettingsFileName());
  // Returns an empty array when the file cannot be opened.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While the secret store runs the token lives there alone: one from an older file moves over
// with the next save, and none is ever written to config.ini.
TEST(AiSettingsTest, TheTokenLivesInTheSecretStoreWhileOneRuns) {
  auto store = std::make_unique<TScriptedSecretStore>();
  TScriptedSecretStore* secrets = store.get();
  Platform().setSecrets(std::move(store));
  // The store is empty at first, so the token is read from the older file.
  WriteSettings("[AI]\nHost=ai.example.org\nToken=from-before\n");
  EXPECT_EQ(AiStoredToken(), QStringLiteral("from-before"));
  // Saving moves the token into the store under AiTokenSecretKey and removes it from the file.
  // Host survives the rewrite.
  SetAiStoredToken(QStringLiteral("s3cret"));
  EXPECT_EQ(secrets->secrets.value(AiTokenSecretKey()), QStringLiteral("s3cret"));
  EXPECT_FALSE(AiTokenInSettingsFile());
  EXPECT_FALSE(FileBytes().contains("s3cret"));
  EXPECT_EQ(AiHost(), QStringLiteral("ai.example.org"));
  EXPECT_EQ(AiStoredToken(), QStringLiteral("s3cret"));
  EXPECT_EQ(AiToken(), QStringLiteral("s3cret"));
  // An empty token removes the entry from the store, and AiToken falls back to the built-in
  // default.
  SetAiStoredToken(QString());
  EXPECT_FALSE(secrets->secrets.contains(AiTokenSecretKey()));
  EXPECT_EQ(AiStoredToken(), QString());
  EXPECT_EQ(AiToken(), QStringLiteral("Kzlorb582_nexq"));
}

// Without a secret store the token stays in the owner-only file, and the log says so once.
TEST(AiSettingsTest, WithoutASecretStoreTheTokenStaysInTheOwnerOnlyFile) {
  auto store = std::make_unique<TScriptedSecretStore>();
  store->available = false;
  Platform().setSecrets(std::move(store));
  // The note flag and the log are reset so that the count below starts at zero.
  ResetSecretStoreNote();
  Log().Reset();
  SetAiStoredToken(QStringLiteral("s3cret"));
  EXPECT_TRUE(FileBytes().contains("Token=s3cret"));
  EXPECT_EQ(QFileInfo(AiSettingsFileName()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(AiStoredToken(), QStringLiteral("s3cret"));
  int notes = 0;
  // Column 1 of the log holds the message text. The token must never appear there, and the
  // unavailability note must appear exactly once.
  for (int row = 0; row < Log().RowCount(); ++row) {
    EXPECT_FALSE(Log().Cell(1, row).contains(QStringLiteral("s3cret")));
    if (Log().Cell(1, row).contains(QStringLiteral("secret store is unavailable"))) ++notes;
  }
  EXPECT_EQ(notes, 1);
  // Clears the token and resets the note and the log, so later tests start from a clean state.
  SetAiStoredToken(QString());
  EXPECT_FALSE(AiTokenInSettingsFile());
  ResetSecretStoreNote();
  Log().Reset();
}

TEST(AiSettingsTest, LocaleNameUsesADash) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The locale name is joined with a dash, giving de-DE. The C locale is reported as en-US.
  EXPECT_EQ(GetUserLocaleName(), QStringLiteral("de-DE"));
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(GetUserLocaleName(), QStringLiteral("en-US"));
  // Sets the default locale back to en-US for the tests that follow.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
} // namespace
