// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/StartupTrace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {
double MonotonicMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How long ago, in milliseconds, the kernel started this process (to its clock tick); 0 when
// /proc cannot tell.
double ProcessAgeMs() {
  std::FILE* file = std::fopen("/proc/self/stat", "r");
  if (file == nullptr) return 0;
  char text[1024] = {};
  const size_t read = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[read] = '\0';
  // The command name in parentheses may hold blanks: the fields are counted after its end.
  const char* p = std::strrchr(text, ')');
  if (p == nullptr) return 0;
  // Field 22 (start time, in clock ticks since boot) is the 20th after the name.
  for (int field = 0; field < 20 && p != nullptr; ++field) p = std::strchr(p + 1, ' ');
  if (p == nullptr) return 0;
  const double ticks = std::strtod(p + 1, nullptr);
  const long perSecond = sysconf(_SC_CLK_TCK);
  if (perSecond <= 0) return 0;
  const double age = MonotonicMs(CLOCK_BOOTTIME) - ticks * 1000.0 / static_cast<double>(perSecond);
  return age > 0 ? age : 0;
}

struct TTrace {
  bool on = false;
  double originMs = 0;  // the process start, on the monotonic clock
  double lastMs = 0;
};

TTrace& Trace() {
  static TTrace trace = [] {
    TTrace t;
    const char* value = std::getenv("KESTREL_TRACE_STARTUP");
    t.on = value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    const double now = MonotonicMs(CLOCK_MONOTONIC);
    t.originMs = now - (t.on ? ProcessAgeMs() : 0);
    t.lastMs = t.originMs;
    return t;
  }();
  return trace;
}

std::atomic<bool>& Running() {
  static std::atomic<bool> running{Trace().on};
  return running;
}
} // namespace

bool StartupTraceRunning() { return Running().load(std::memory_order_relaxed); }

void TraceStartup(const char* phase) {
  if (!StartupTraceRunning()) return;
  TTrace& trace = Trace();
  const double now = MonotonicMs(CLOCK_MONOTONIC);
  std::fprintf(stderr, "kestrel start-up: %8.1f ms  (+%6.1f)  %s\n", now - trace.originMs, now - trace.lastMs, phase);
  trace.lastMs = now;
}

void EndStartupTrace() {
  if (!StartupTraceRunning()) return;
  TraceStartup("first rows painted");
  Running().store(false);
}
