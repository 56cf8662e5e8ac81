// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AI settings file: a plain INI file ("config.ini" in the application-data folder)
// read and written one value at a time. Booleans are written as "1"/"0" and read as true
// for any non-zero whole number; a missing file or key gives the default. A value that
// cannot be saved keeps the old file whole and shows "IO error - " + the file name.
#include <QLocale>
#include <QString>
#include <QStringList>

// The user's locale name in the form "en-US"; "en-US" when the locale is "C" or unknown.
QString GetUserLocaleName();
// The locale's name in the same form ("de-AT"); empty for the "C" locale, which names no
// language.
QString GetIsoLanguageCode(const QLocale& locale);
// The choices of the assistant's language: `stored` first, then "name - native name" for
// every language Qt knows, in Qt's order, each text once.
QStringList AiLanguageChoices(const QString& stored);

QString AiSettingsFileName();

// "AI"/"Enabled", default true. The program never writes it.
bool AiEnabled();
// "AI"/"Language", default the user's locale name.
QString AiLanguage();
void SetAiLanguage(const QString& language);
// "AI"/"OpenOnStart", default true.
bool AiOpenOnStart();
void SetAiOpenOnStart(bool open);
// The AI service's token: the one the user stored, else the service's own built-in one.
QString AiToken();
// The AI service's own built-in token.
QString AiBuiltInToken();
// The token the user stored: in the desktop secret store (key AiTokenSecretKey()); where the
// store holds none, "AI"/"Token" of the settings file (a file from before, or one kept while
// the store was unavailable). Empty when none is. A host of the user's own (a chat endpoint)
// gets only this one, never the AI service's built-in token.
QString AiStoredToken();
QString AiTokenSecretKey();
// Keeps the user's token in the secret store and removes "AI"/"Token" from the file; where
// the store is unavailable, in the (owner-only) file, and the activity log says so once. An
// empty token is removed from both.
void SetAiStoredToken(const QString& token);
// "AI"/"Token" is in the settings file (from before, or kept there without a secret store).
bool AiTokenInSettingsFile();
// "AI"/"Host" and "Transfer"/"Host": the hosts of the AI and relay services (empty when
// the deployment has set none).
QString AiHost();
void SetAiHost(const QString& host);
QString TransferHost();
// The assistant may ask: it is not switched off and the address of its service is set.
bool AiConfigured();
// "AI"/"Protocol": "chat" sends the assistant's questions to an OpenAI-compatible chat
// endpoint at "AI"/"Host" (a local model server) instead of the AI service's own protocol;
// empty by default. "AI"/"Model": the model that endpoint is asked to use.
QString AiProtocol();
QString AiModel();
void SetAiProtocol(const QString& protocol);
void SetAiModel(const QString& model);
// "Export"/"SchemaScriptSite": the web site the exported schema page loads its script from
// (its "/js/database_schema.js"). Empty by default: the page then loads the copy written
// beside it, so it runs no remote code unless the user names a site.
QString SchemaScriptSite();
// "Export"/"ChartScript": the address the statistics page loads Chart.js from; by default
// the copy Debian's libjs-chart.js installs, so the page draws without a network.
QString ChartScriptSrc();
// "Export"/"DashboardChartLoader": the address the dashboard chart page loads the Google
// Charts loader from.
QString DashboardChartLoaderSrc();
// "AI"/"QueryTimeLimit": how many seconds a query from outside the user's typing (an
// assistant's answer, a repaired filter) may run; default 30, also for a value that is no
// whole number above 0.
int AiQueryTimeLimitSeconds();
void SetAiQueryTimeLimitSeconds(int seconds);
// "AI"/"ResponseTimeLimit": how many seconds an exchange with the AI service may take in
// all, however steadily its answer trickles in; default 300, also for a value that is no
// whole number above 0.
int AiResponseTimeLimitSeconds();
