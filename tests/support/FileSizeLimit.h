// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disk that is full for this process: while it lives, no file can grow beyond `bytes`
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write past it fails with EFBIG instead of
// ending the process). Files already larger stay readable. Tests run one to a process, so
// the limit reaches no other test.
#include <csignal>
#include <sys/resource.h>

class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  bool Active() const { return active_; }

private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
  bool active_ = false;
};
