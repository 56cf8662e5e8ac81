// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeRelay.h"

#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/real/SystemHttp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUrl>

namespace {
// Emulates the relay on top of TFakeAiService: the service's answer function forwards each request
// to Answer, which runs Serve under the relay's mutex on the service thread. Serve records the
// call with its decoded fields, applies any trouble set for its path, then handles the open,
// upload, ping, login and download paths against `transfers_`. StartFakeRelay switches the
// platform to real HTTP and points the settings' transfer host at the relay.
QMap<QString, QString> FormFields(const QByteArray& encoded) {
  QMap<QString, QString> fields;
  for (const QByteArray& pair : encoded.split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype equals = pair.indexOf('=');
    const QByteArray name = equals < 0 ? pair : pair.left(equals);
    const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
    // A pair with no '=' gets an empty value; a repeated name keeps the last value.
    fields.insert(QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value));
  }
  return fields;
}

QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
}  // namespace

TFakeRelay::TFakeRelay(quint16 port) : service_(port) {
  // The relay never queues answers, so every request reaches this function.
  service_.SetAnswerFunction([this](const TFakeAiRequest& request) { return Answer(request); });
}

void TFakeRelay::SetDelay(int ms) {
  const QMutexLocker lock(&mutex_);
  delayMs_ = ms;
}

void TFakeRelay::SetTrouble(const QByteArray& path, const TRelayTrouble& trouble) {
  const QMutexLocker lock(&mutex_);
  troubles_.insert(path, trouble);
}

void TFakeRelay::ClearTrouble() {
  const QMutexLocker lock(&mutex_);
  troubles_.clear();
}

QList<TRelayCall> TFakeRelay::Calls() const {
  const QMutexLocker lock(&mutex_);
  return calls_;
}

QStringList TFakeRelay::FieldValues(const QByteArray& path, const QString& name) const {
  QStringList values;
  for (const TRelayCall& call : Calls())
    if (call.path == path) values << call.fields.value(name);
  return values;
}

QByteArray TFakeRelay::Progress(const TTransfer& transfer) const {
  return transfer.loggedIn ? "ok d:" + QByteArray::number(transfer.fetched) : QByteArrayLiteral("ok");
}

TFakeAiAnswer TFakeRelay::Answer(const TFakeAiRequest& request) {
  const QMutexLocker lock(&mutex_);
  TFakeAiAnswer answer = Serve(request);
  // A trickling answer is long enough to take its time.
  if (answer.trickleMs > 0) answer.body += QByteArray(40, ' ');
  return answer;
}

TFakeAiAnswer TFakeRelay::Serve(const TFakeAiRequest& request) {
  TRelayCall call;
  call.method = request.method;
  // For a GET the fields come from the query; otherwise from the form body.
  const qsizetype question = request.path.indexOf('?');
  call.path = question < 0 ? request.path : request.path.left(question);
  call.fields = FormFields(question < 0 ? request.body : request.path.mid(question + 1));
  // Recorded before trouble is applied, so troubled calls still appear in Calls.
  calls_.append(call);

  TFakeAiAnswer answer;
  answer.delayMs = delayMs_;
  const auto trouble = troubles_.constFind(call.path);
  if (trouble != troubles_.cend()) {
    // The longer of the relay-wide delay and the trouble's delay applies.
    answer.delayMs = qMax(answer.delayMs, trouble->delayMs);
    answer.trickleMs = trouble->trickleMs;
    answer.drop = trouble->drop;
    answer.status = trouble->status;
    // Trouble with status 200, JSON and no drop only changes timing; the request is then served
    // normally below.
    if (trouble->status != 200 || trouble->notJson || trouble->drop) {
      answer.body = trouble->notJson ? QByteArrayLiteral("<html><body>The relay is resting.</body></html>")
                                     : QByteArrayLiteral("relay trouble");
      return answer;
    }
  }
  const QString sid = call.fields.value(QStringLiteral("sid"));
  if (call.path == "/ajax-cloud-new") {
    ++opened_;
    TTransfer transfer;
    // Numbered per opened transfer: the first gets code "C1", password "p1" and sid "sid-1".
    transfer.code = QStringLiteral("C%1").arg(opened_);
    transfer.pass = QStringLiteral("p%1").arg(opened_);
    transfer.lines = call.fields.value(QStringLiteral("lines")).toInt();
    const QString newSid = QStringLiteral("sid-%1").arg(opened_);
    transfers_.insert(newSid, transfer);
    answer.body = Json({{"code", transfer.code}, {"pass", transfer.pass}, {"sid", newSid}});
  } else if (call.path == "/ajax-cloud-upload" && transfers_.contains(sid)) {
    TTransfer& transfer = transfers_[sid];
    // Line `i` holds text `t`; uploading the same `i` again replaces its text.
    transfer.uploaded.insert(call.fields.value(QStringLiteral("i")).toInt(), call.fields.value(QStringLiteral("t")));
    answer.body = Progress(transfer);
  } else if (call.path == "/ajax-cloud-ping" && transfers_.contains(sid)) {
    answer.body = Progress(transfers_[sid]);
  } else if (call.path == "/ajax-cloud-login") {
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      // The first transfer whose code and password both match is logged in.
      if (it->code != call.fields.value(QStringLiteral("code")) || it->pass != call.fields.value(QStringLiteral("password"))) continue;
      it->loggedIn = true;
      answer.body = Json({{"sid", it.key()}, {"lines", it->lines}});
      return answer;
    }
    // A failed login is still status 200, with plain text instead of JSON.
    answer.body = QByteArrayLiteral("Wrong code or password.");
  } else if (call.path == "/ajax-cloud-download" && transfers_.contains(sid)) {
    TTransfer& transfer = transfers_[sid];
    const int line = call.fields.value(QStringLiteral("i")).toInt();
    // A line not uploaded yet answers "w" "1" with no text.
    if (!transfer.uploaded.contains(line)) {
      answer.body = Json({{"w", "1"}});
    } else {
      // `fetched` keeps the highest line fetched, so an out-of-order fetch never lowers the
      // reported progress.
      transfer.fetched = qMax(transfer.fetched, line);
      answer.body = Json({{"w", "0"}, {"text", transfer.uploaded.value(line)}, {"lines", QString::number(transfer.uploaded.size())}});
    }
  } else {
    answer.status = 404;
    answer.body = QByteArrayLiteral("no such transfer");
  }
  return answer;
}

void WriteTransferHost(const QString& host) {
  QFile file(AiSettingsFileName());
  // The settings file is replaced; if it cannot be opened, nothing is written.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write("[Transfer]\nHost=" + host.toUtf8() + "\n");
}

std::unique_ptr<TFakeRelay> StartFakeRelay() {
  auto relay = std::make_unique<TFakeRelay>();
  // Requests then go over real sockets to the loopback relay.
  Platform().setHttp(std::make_unique<TSystemHttp>());
  WriteTransferHost(relay->Address());
  return relay;
}
