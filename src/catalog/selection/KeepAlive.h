// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keep-alive: every 20 seconds, while a connection is selected, active and shown, a
// "select 1" on a statement of its own that shares the open connection keeps the server
// from dropping it. Errors are swallowed. The timer stops while a step runs.
#include <QObject>
#include <functional>

class ISqlRunner;
class QTimer;

class TKeepAlive : public QObject {
  Q_OBJECT
public:
  static constexpr int kIntervalMs = 20000;

  explicit TKeepAlive(QObject* parent = nullptr);

  // Whether a step should ping now (a connection is selected, active and its page area
  // shown). Without a condition nothing is sent.
  void SetCondition(std::function<bool()> condition) { condition_ = std::move(condition); }
  // The runner of the pings (tests); nullptr = a fresh statement on the live connection.
  void SetRunner(ISqlRunner* runner) { runner_ = runner; }

  void Start();
  void Stop();
  bool Running() const;
  QTimer* Timer() const { return timer_; }

  // One step of the timer: runs "select 1" when the condition holds. True when it was sent
  // and answered.
  bool Ping();

private:
  QTimer* timer_;
  std::function<bool()> condition_;
  ISqlRunner* runner_ = nullptr;
};
