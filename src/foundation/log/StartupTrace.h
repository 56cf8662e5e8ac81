// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up trace: with KESTREL_TRACE_STARTUP=1 in the environment the program prints on
// standard error each phase from the start of the process to the first rows painted, with
// the milliseconds since the process started. For finding what makes a start slow, and for
// users reporting one. Off, a phase costs one load of a flag.

// Notes that `phase` has ended now. Nothing once the trace has ended or when it is off.
void TraceStartup(const char* phase);
// True while the trace runs (on, and the first rows not painted yet).
bool StartupTraceRunning();
// The last phase: the first rows are on screen. Prints the total and stops the trace.
void EndStartupTrace();
