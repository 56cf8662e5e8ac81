// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs work whose object loop the user may stop: a busy cursor, the "Stop" button shown, and
// between two objects the window draws while only "Stop" takes input (Esc anywhere stops as
// well); timers that run statements skip their turn meanwhile.
#include <functional>

class QWidget;
class TObjectLoop;

// Forgets an earlier stop, then runs `work`; everything is restored also when it throws.
void RunStoppableLoop(TObjectLoop& loop, QWidget* stopButton, const std::function<void()>& work);
