// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <functional>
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
// Runs `call` on the main thread (in place when already there) and returns its status.
// QtKeychain's jobs talk to the secret service from the main thread's event loop; a job made
// on another thread breaks it.
TSecretStatus OnMainThread(const std::function<TSecretStatus()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) return call();
  TSecretStatus status = TSecretStatus::Unavailable;
  QMetaObject::invokeMethod(app, [&status, &call] { status = call(); }, Qt::BlockingQueuedConnection);
  return status;
}
} // namespace

TSecretStatus TKeychainSecretStore::read(const QString& key, QString& secret) {
  return OnMainThread([&key, &secret] {
    QKeychain::ReadPasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(key);
    const TSecretStatus status = RunJob(job);
    if (status == TSecretStatus::Ok) secret = job.textData();
    return status;
  });
}

TSecretStatus TKeychainSecretStore::write(const QString& key, const QString& secret) {
  return OnMainThread([&key, &secret] {
    QKeychain::WritePasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(secret);
    return RunJob(job);
  });
}

TSecretStatus TKeychainSecretStore::remove(const QString& key) {
  return OnMainThread([&key] {
    QKeychain::DeletePasswordJob job(kService);
    job.setInsecureFallback(false);
    job.setKey(key);
    return RunJob(job);
  });
}
