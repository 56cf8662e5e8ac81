// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row count of a data page, read after the page is on screen: the count statements run
// on the connection's database thread while the window goes on, and the answer comes back on
// the window's thread. A newer Start, a Cancel or the end of the object drops the pending
// answer and stops its statement; the statements are logged when the answer comes.
//
// Everything here is called on the window's thread; `done` runs there too.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class TDbConnection;

struct TRowCounts {
  qint64 selected = -1;  // rows of the page's statement
  qint64 whole = -1;     // rows of the whole table; -1 when not read
};

// What to count. The table's rows are read only when the statement's count differs from
// `wholeUnless` (a filter whose count has not changed leaves the table's count as it was).
struct TRowCountAsk {
  QString selectedSql;      // counts the statement's rows; empty: `knownSelected` holds them
  qint64 knownSelected = -1;
  QString wholeSql;         // counts the table's rows; empty: not read
  qint64 wholeUnless = -1;
};

// The counts `ask` wants, each statement read by `count` (empty: it failed or was stopped; a
// failed statement's count stays -1 and the table's is then not read).
TRowCounts ReadRowCounts(const TRowCountAsk& ask, const std::function<std::optional<qint64>(const QString&)>& count);

class TRowCountLoad {
public:
  using TDone = std::function<void(const TRowCounts&)>;
  TRowCountLoad() = default;
  ~TRowCountLoad();
  TRowCountLoad(const TRowCountLoad&) = delete;
  TRowCountLoad& operator=(const TRowCountLoad&) = delete;

  // Posts the counts on `connection` (whose database must stay the one it is now; a count
  // that finds the connection gone elsewhere reads nothing). `done` gets the counts; it is
  // not called when a count failed (the failure is logged) or the load was dropped.
  void Start(TDbConnection& connection, const TRowCountAsk& ask, TDone done);
  void Cancel();
  bool Pending() const { return state_ != nullptr; }

private:
  struct TState;
  void finished(const std::shared_ptr<TState>& state);
  std::shared_ptr<TState> state_;
};
