// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/KeychainSecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {
const QString kService = QStringLiteral("kestrel");

TSecretStatus RunJob(QKeychain::Job& job) {
  QEventLoop loop;
  job.setAutoDelete(false);
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  switch (job.error()) {
  case QKeychain::NoError: return TSecretStatus::Ok;
  case QKeychain::EntryNotFound: return TSecretStatus::NotFound;
  default: return TSecretStatus::Unavailable;
  }
}
} // namespace

TSecretStatus TKeychainSecretStore::read(const QString& key, QString& secret) {
  QKeychain::ReadPasswordJob job(kService);
  job.setInsecureFallback(false);
  job.setKey(key);
  const TSecretStatus status = RunJob(job);
  if (status == TSecretStatus::Ok) secret = job.textData();
  return status;
}

TSecretStatus TKeychainSecretStore::write(const QString& key, const QString& secret) {
  QKeychain::WritePasswordJob job(kService);
  job.setInsecureFallback(false);
  job.setKey(key);
  job.setTextData(secret);
  return RunJob(job);
}

TSecretStatus TKeychainSecretStore::remove(const QString& key) {
  QKeychain::DeletePasswordJob job(kService);
  job.setInsecureFallback(false);
  job.setKey(key);
  return RunJob(job);
}
