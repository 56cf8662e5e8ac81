// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/AiSettings.h"

#include "foundation/Dialogs.h"
#include "foundation/config/SecretStoreNote.h"
#include "foundation/config/TConf.h"
#include "foundation/config/TMConf.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QUuid>
#include <cstdio>
#include <optional>

namespace {
const QString kDefaultToken = QStringLiteral("Kzlorb582_nexq");

// The text after "=" on the key's own line, as the user typed it.
QString WholeLine(const QString& key) {
  const qsizetype slash = key.indexOf(QLatin1Char('/'));
  TMConf file(AiSettingsFileName());
  file.SaveOff();
  file.Load();
  return file.GetString(key.left(slash), key.mid(slash + 1), QString());
}

QVariant ReadValue(const QString& key, const QVariant& defaultValue) {
  QSettings settings(AiSettingsFileName(), QSettings::IniFormat);
  const QVariant value = settings.value(key, defaultValue);
  // An unquoted comma makes QSettings read a list; every value here is one text, read whole.
  if (value.typeId() == QMetaType::QStringList) return WholeLine(key);
  return value;
}

bool ReadBool(const QString& key, bool defaultValue) {
  const QVariant value = ReadValue(key, QVariant());
  if (!value.isValid()) return defaultValue;
  bool ok = false;
  const qlonglong number = value.toString().trimmed().toLongLong(&ok);
  return ok ? number != 0 : defaultValue;
}

// True when `bytes` hold a whole file of `keys` keys as QSettings writes it: one
// "key=value" line each, every line ended. A file cut short lacks a line or a line's end.
bool WholeIniFile(const QByteArray& bytes, qsizetype keys) {
  if (bytes.isEmpty()) return keys == 0;
  if (!bytes.endsWith('\n')) return false;
  qsizetype lines = 0;
  for (const QByteArray& line : bytes.split('\n'))
    if (!line.startsWith('[') && line.contains('=')) ++lines;
  return lines == keys;
}

// QSettings writes the file whole into a fresh file beside it (its own save does not notice
// a full disk and would leave the file cut short); only a file found whole replaces the old one.
// Without a value the key is removed.
void WriteValue(const QString& key, const std::optional<QVariant>& value) {
  QDir().mkpath(TConf::GetAppData());
  const QString fileName = AiSettingsFileName();
  const QDateTime before = QFileInfo(fileName).lastModified();
  const QString fresh = fileName + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
  qsizetype keys = 0;
  bool written = false;
  {
    const QSettings current(fileName, QSettings::IniFormat);
    QSettings next(fresh, QSettings::IniFormat);
    for (const QString& k : current.allKeys()) next.setValue(k, current.value(k));
    if (value) next.setValue(key, *value);
    else next.remove(key);
    keys = next.allKeys().size();
    next.sync();
    written = next.status() == QSettings::NoError;
  }
  QFile file(fresh);
  written = written && file.open(QIODevice::ReadWrite) && WholeIniFile(file.readAll(), keys);
  // QSettings keeps a file it has read until the file's modification time or size changes;
  // a value changed within the same millisecond that keeps the size would be read stale.
  if (written && before.isValid() && QFileInfo(fresh).lastModified() <= before)
    written = file.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
  file.close();
  // The file may hold the AI service's token: readable by its owner only.
  written = written && QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (written && std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(fileName).constData()) == 0) return;
  QFile::remove(fresh);
  DlgChyba(QStringLiteral("IO error - ") + fileName);
}
} // namespace

QString GetUserLocaleName() {
  const QString name = GetIsoLanguageCode(QLocale());
  return name.isEmpty() ? QStringLiteral("en-US") : name;
}

QString GetIsoLanguageCode(const QLocale& locale) {
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return QString();
  return locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

QStringList AiLanguageChoices(const QString& stored) {
  QStringList choices{stored};
  for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const QString code = GetIsoLanguageCode(locale);
    if (code.isEmpty()) continue;
    const QString entry = QStringLiteral("%1 - %2").arg(code, locale.nativeLanguageName());
    if (!choices.contains(entry)) choices << entry;
  }
  return choices;
}

QString AiSettingsFileName() { return QDir(TConf::GetAppData()).filePath(QStringLiteral("config.ini")); }

bool AiEnabled() { return ReadBool(QStringLiteral("AI/Enabled"), true); }

QString AiLanguage() { return ReadValue(QStringLiteral("AI/Language"), GetUserLocaleName()).toString(); }

void SetAiLanguage(const QString& language) { WriteValue(QStringLiteral("AI/Language"), language); }

bool AiOpenOnStart() { return ReadBool(QStringLiteral("AI/OpenOnStart"), true); }

void SetAiOpenOnStart(bool open) {
  WriteValue(QStringLiteral("AI/OpenOnStart"), open ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
// A number of seconds; the default also for a value that is no whole number above 0.
int PositiveSeconds(const QString& key, int defaultSeconds) {
  bool ok = false;
  const int seconds = ReadValue(key, QVariant()).toString().trimmed().toInt(&ok);
  return ok && seconds > 0 ? seconds : defaultSeconds;
}
} // namespace

int AiQueryTimeLimitSeconds() {
  constexpr int kDefaultSeconds = 30;
  return PositiveSeconds(QStringLiteral("AI/QueryTimeLimit"), kDefaultSeconds);
}

int AiResponseTimeLimitSeconds() {
  constexpr int kDefaultSeconds = 300;
  return PositiveSeconds(QStringLiteral("AI/ResponseTimeLimit"), kDefaultSeconds);
}

QString AiToken() {
  const QString token = AiStoredToken();
  return token.isEmpty() ? kDefaultToken : token;
}

QString AiBuiltInToken() { return kDefaultToken; }

QString AiTokenSecretKey() { return QStringLiteral("ai/token"); }

QString AiStoredToken() {
  QString token;
  switch (Platform().secrets().read(AiTokenSecretKey(), token)) {
  case TSecretStatus::Ok: return token;
  case TSecretStatus::NotFound: break;
  case TSecretStatus::Unavailable: NoteSecretStoreUnavailable(); break;
  }
  return ReadValue(QStringLiteral("AI/Token"), QString()).toString();
}

bool AiTokenInSettingsFile() { return QSettings(AiSettingsFileName(), QSettings::IniFormat).contains(QStringLiteral("AI/Token")); }

void SetAiStoredToken(const QString& token) {
  const QString key = QStringLiteral("AI/Token");
  const bool inFile = AiTokenInSettingsFile();
  const TSecretStatus status = token.isEmpty() ? Platform().secrets().remove(AiTokenSecretKey())
                                               : Platform().secrets().write(AiTokenSecretKey(), token);
  if (status == TSecretStatus::Unavailable) {
    NoteSecretStoreUnavailable();
    if (token.isEmpty()) {
      if (inFile) WriteValue(key, std::nullopt);
    } else {
      WriteValue(key, token);
    }
    return;
  }
  // The store keeps it: a token from before leaves the file.
  if (inFile) WriteValue(key, std::nullopt);
}

QString AiHost() { return ReadValue(QStringLiteral("AI/Host"), QString()).toString(); }

void SetAiHost(const QString& host) { WriteValue(QStringLiteral("AI/Host"), host.trimmed()); }

bool AiConfigured() { return AiEnabled() && !AiHost().trimmed().isEmpty(); }

void SetAiProtocol(const QString& protocol) { WriteValue(QStringLiteral("AI/Protocol"), protocol); }

void SetAiModel(const QString& model) { WriteValue(QStringLiteral("AI/Model"), model.trimmed()); }

void SetAiQueryTimeLimitSeconds(int seconds) { WriteValue(QStringLiteral("AI/QueryTimeLimit"), QString::number(seconds)); }

QString AiProtocol() { return ReadValue(QStringLiteral("AI/Protocol"), QString()).toString().trimmed(); }

QString AiModel() { return ReadValue(QStringLiteral("AI/Model"), QString()).toString().trimmed(); }

QString TransferHost() { return ReadValue(QStringLiteral("Transfer/Host"), QString()).toString(); }

QString ChartScriptSrc() {
  const QString src = ReadValue(QStringLiteral("Export/ChartScript"), QString()).toString().trimmed();
  return src.isEmpty() ? QStringLiteral("file:///usr/share/javascript/chart.js/chart.min.js") : src;
}

QString DashboardChartLoaderSrc() {
  const QString src = ReadValue(QStringLiteral("Export/DashboardChartLoader"), QString()).toString().trimmed();
  return src.isEmpty() ? QStringLiteral("https://www.gstatic.com/charts/loader.js") : src;
}

QString SchemaScriptSite() { return ReadValue(QStringLiteral("Export/SchemaScriptSite"), QString()).toString().trimmed(); }
