// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the relay service of transfers to another computer, on the loopback
// address: it opens transfers, keeps each transfer's lines by "sid", lets the receiver log
// in with the code and password and fetch the lines, and reports the receiver's progress as
// "d:" + lines fetched. Every request is recorded with its fields decoded. On demand a path
// answers late, with another status, trickling, not as JSON, or not at all.
#include "support/FakeAiService.h"

#include <QMap>
#include <QMutex>

struct TRelayCall {
  QByteArray method;
  QByteArray path;  // without the query
  QMap<QString, QString> fields;  // the form's fields, or the query's for a GET
};

struct TRelayTrouble {
  int status = 200;
  int delayMs = 0;
  int trickleMs = 0;
  bool notJson = false;
  bool drop = false;
};

class TFakeRelay {
public:
  explicit TFakeRelay(quint16 port = 0);

  QString Address() const { return service_.Address(); }
  // Every answer comes this late.
  void SetDelay(int ms);
  // Requests to `path` get into this trouble (the relay keeps nothing of them).
  void SetTrouble(const QByteArray& path, const TRelayTrouble& trouble);
  void ClearTrouble();
  QList<TRelayCall> Calls() const;
  // The calls to `path`, and the values their field `name` had.
  QStringList FieldValues(const QByteArray& path, const QString& name) const;
  int Abandoned() const { return service_.Abandoned(); }

private:
  struct TTransfer {
    QString code;
    QString pass;
    int lines = 0;
    QMap<int, QString> uploaded;
    int fetched = 0;
    bool loggedIn = false;
  };
  TFakeAiAnswer Answer(const TFakeAiRequest& request);
  TFakeAiAnswer Serve(const TFakeAiRequest& request);  // with the mutex held
  QByteArray Progress(const TTransfer& transfer) const;

  mutable QMutex mutex_;
  QMap<QString, TTransfer> transfers_;  // by sid
  QMap<QByteArray, TRelayTrouble> troubles_;
  QList<TRelayCall> calls_;
  int delayMs_ = 0;
  int opened_ = 0;
  TFakeAiService service_;  // last: it answers through the members above
};

// A fake relay whose address is the "Transfer"/"Host" setting, reached through the real HTTP
// seam.
std::unique_ptr<TFakeRelay> StartFakeRelay();
// Writes "Transfer"/"Host" to the settings file.
void WriteTransferHost(const QString& host);
