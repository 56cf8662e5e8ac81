// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For as long as it lives, a runner's result offers its first rows while the rest is fetched
// (see ISqlRunner::SetRowsOffer): the database thread copies them and the window's thread
// shows them in the result grid, then calls `shown` with their number. Once it ends (the
// statement has ended), an offer still on its way is dropped: the whole result, or nothing,
// is what shows then.
#include <QtGlobal>
#include <functional>
#include <memory>

class ISqlRunner;
class TData;

class TFirstRowsOffer {
public:
  using TShown = std::function<void(qint64 rows)>;
  TFirstRowsOffer(ISqlRunner& runner, TData& data, TShown shown);
  ~TFirstRowsOffer();
  TFirstRowsOffer(const TFirstRowsOffer&) = delete;
  TFirstRowsOffer& operator=(const TFirstRowsOffer&) = delete;

private:
  struct TState;
  ISqlRunner& runner_;
  std::shared_ptr<TState> state_;
};
