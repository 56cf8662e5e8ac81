// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timed opening of several web addresses: one address at a time, each through the
// desktop seam, with a pause between them set by a speed position (position x 1000 ms,
// tripled at the highest position). Time comes from the caller (the clock seam), so the
// run is driven by ticks.
#include <QStringList>
#include <QtGlobal>

class TUrlOpenRun {
public:
  static constexpr int maxSpeed = 10;
  static constexpr int startSpeed = 3;

  explicit TUrlOpenRun(const QStringList& addresses) : addresses_(addresses) {}

  // The pause after one address for a speed position (1 .. maxSpeed).
  static qint64 IntervalMs(int position);
  void SetSpeed(int position) { speed_ = position; }
  int Speed() const { return speed_; }

  // Opens the next address when it is due (the first at once); true while addresses remain.
  bool Tick(qint64 nowMs);
  void Pause() { paused_ = true; }
  // Continues; the next address is due one interval from now.
  void Continue(qint64 nowMs);
  // Ends the run early: nothing more opens.
  void Stop() { stopped_ = true; }

  bool Paused() const { return paused_; }
  bool Finished() const { return stopped_ || next_ >= addresses_.size(); }
  int Opened() const { return static_cast<int>(next_); }  // addresses opened so far
  int Count() const { return static_cast<int>(addresses_.size()); }

private:
  QStringList addresses_;
  qsizetype next_ = 0;
  int speed_ = startSpeed;
  qint64 dueMs_ = -1;  // -1: the first one is due at once
  bool paused_ = false;
  bool stopped_ = false;
};
