// SPDX-License-Identifier: GPL-3.0-or-later
// The record in the main configuration store, group "DB_CELL", keys suffixed by its row.
#include "catalog/DbPasswords.h"
#include "catalog/PasswordPlaceholders.h"
#include "catalog/TDb.h"

#include "foundation/config/ConfStores.h"
#include "foundation/files/Files.h"

namespace {
const QString kGroup = QStringLiteral("DB_CELL");
const QString kDefaultDepMask = QStringLiteral("*.xml;*.sql");
} // namespace

void TDb::loadFromConf(int RowNumber) { loadFromConf(conf(), RowNumber); }

void TDb::loadFromConf(TMConf& store, int RowNumber) {
  const QString n = QString::number(RowNumber);
  const auto text = [&](const QString& key) { return store.GetString(kGroup, key + n, QString()); };
  row = RowNumber;
  active = static_cast<int>(store.GetInteger(kGroup, QStringLiteral("active_") + n, 1));
  name = text(QStringLiteral("name_"));
  hostIp = text(QStringLiteral("host_"));
  user = text(QStringLiteral("user_"));
  const QString passwordInFile = text(QStringLiteral("pass_"));
  database = text(QStringLiteral("db_"));
  driverId = text(QStringLiteral("drid_"));
  fileSourceDir = text(QStringLiteral("sourcedir_"));
  fileSourceMask = text(QStringLiteral("sourcemask_"));
  depMask = store.GetString(kGroup, QStringLiteral("depMask_") + n, kDefaultDepMask);
  depDirectory = store.GetString(kGroup, QStringLiteral("depDirectory_") + n, GetPersonalFolder());
  if (depDirectory.endsWith(QLatin1Char('/')) || depDirectory.endsWith(QLatin1Char('\\'))) depDirectory.chop(1);
  id = text(QStringLiteral("id_"));
  sqliteForeignKeys = store.GetInteger(kGroup, QStringLiteral("fkeys_") + n, 0) != 0;
  schema = store.GetString(kGroup, QStringLiteral("schema_") + n, QStringLiteral("public"));
  sslMode = store.GetString(kGroup, QStringLiteral("sslmode_") + n, QStringLiteral("prefer"));
  // A password in the file (from before the secret store, or kept there because the store
  // was unavailable) wins; otherwise the secret store holds it.
  password = passwordInFile.isEmpty() ? ReadDbPassword(id) : passwordInFile;
  // Engines without a password get their in-memory placeholder back.
  FillPasswordPlaceholder(*this);
  // The SSH tunnel: absent keys (files from before it) leave none.
  ssh = TSshSettings();
  ssh.host = text(QStringLiteral("sshhost_"));
  if (ssh.host.isEmpty()) return;
  ssh.port = static_cast<int>(store.GetInteger(kGroup, QStringLiteral("sshport_") + n, 22));
  ssh.user = text(QStringLiteral("sshuser_"));
  ssh.auth = ParseSshAuth(text(QStringLiteral("sshauth_"))).value_or(TSshAuth::KeyFile);
  ssh.keyFile = text(QStringLiteral("sshkey_"));
  const QString sshSecretInFile = text(QStringLiteral("sshpass_"));
  ssh.secret = sshSecretInFile.isEmpty() && ssh.auth != TSshAuth::Agent ? ReadSshSecret(id) : sshSecretInFile;
}

void TDb::saveToConf() { saveToConf(conf()); }

void TDb::SaveSshKeys(TMConf& store, const QString& n) {
  const QStringList keys{QStringLiteral("sshhost_"), QStringLiteral("sshport_"), QStringLiteral("sshuser_"),
                         QStringLiteral("sshauth_"), QStringLiteral("sshkey_"), QStringLiteral("sshpass_")};
  // A record without a tunnel keeps the stored form of records from before it.
  if (!ssh.Used()) {
    for (const QString& key : keys) store.DeleteKey(kGroup, key + n);
    if (sshSecretMayBeStored_) RemoveSshSecret(id);
    sshSecretMayBeStored_ = false;
    return;
  }
  QString secretInFile;
  if (ssh.secret.isEmpty() || ssh.auth == TSshAuth::Agent) {
    if (sshSecretMayBeStored_) RemoveSshSecret(id);
    sshSecretMayBeStored_ = false;
  } else {
    sshSecretMayBeStored_ = true;
    if (!StoreSshSecret(id, ssh.secret)) secretInFile = ssh.secret;
  }
  store.SetString(kGroup, QStringLiteral("sshhost_") + n, ssh.host.trimmed());
  store.SetInteger(kGroup, QStringLiteral("sshport_") + n, ssh.port);
  store.SetString(kGroup, QStringLiteral("sshuser_") + n, ssh.user);
  store.SetString(kGroup, QStringLiteral("sshauth_") + n, SshAuthText(ssh.auth));
  store.SetString(kGroup, QStringLiteral("sshkey_") + n, ssh.keyFile);
  store.SetString(kGroup, QStringLiteral("sshpass_") + n, secretInFile);
}

void TDb::saveToConf(TMConf& store) {
  if (id.isEmpty()) GenerateUniqueId();
  QString passwordInFile;
  // A record whose engine takes no password stores none: its placeholder stays in memory.
  if (password.isEmpty() || TakesNoPassword(*this)) {
    // The store is asked only when a password may be there (a record read from the file,
    // or one saved with a password before): each question is a round trip to the keyring.
    if (dbSecretMayBeStored_) RemoveDbPassword(id);
    dbSecretMayBeStored_ = false;
  } else {
    dbSecretMayBeStored_ = true;
    if (!StoreDbPassword(id, password)) passwordInFile = password;
  }
  const QString n = QString::number(row);
  const auto set = [&](const QString& key, const QString& value) { store.SetString(kGroup, key + n, value); };
  store.SetInteger(kGroup, QStringLiteral("active_") + n, active);
  set(QStringLiteral("name_"), name);
  set(QStringLiteral("host_"), hostIp);
  set(QStringLiteral("user_"), user);
  set(QStringLiteral("pass_"), passwordInFile);
  set(QStringLiteral("db_"), database);
  set(QStringLiteral("drid_"), driverId);
  set(QStringLiteral("depMask_"), depMask);
  set(QStringLiteral("depDirectory_"), depDirectory);
  set(QStringLiteral("sourcedir_"), fileSourceDir);
  set(QStringLiteral("sourcemask_"), fileSourceMask);
  set(QStringLiteral("id_"), id);
  SaveSshKeys(store, n);
  // PostgreSQL's settings are written for its records only.
  if (isPostgres()) {
    set(QStringLiteral("schema_"), schema);
    set(QStringLiteral("sslmode_"), sslMode);
  } else {
    store.DeleteKey(kGroup, QStringLiteral("schema_") + n);
    store.DeleteKey(kGroup, QStringLiteral("sslmode_") + n);
  }
  // Written only when on, so records that never used it keep their stored form.
  if (sqliteForeignKeys)
    store.SetInteger(kGroup, QStringLiteral("fkeys_") + n, 1);
  else
    store.DeleteKey(kGroup, QStringLiteral("fkeys_") + n);
  store.Save();
}
