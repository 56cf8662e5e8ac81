// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls whose command the program supplies later: a button stays hidden until its hook is
// set (and hides again when the hook is cleared); a label runs its hook when clicked.
#include <functional>

class QAbstractButton;
class QLabel;

void SetButtonHook(QAbstractButton* button, const std::function<void()>& hook);
// A left click on the label runs the hook (nothing while it has none); the pointer shows a
// hand while a hook is set.
void SetLabelClickHook(QLabel* label, const std::function<void()>& hook);
