// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes for tests and windowless runs: answers come from a queue, every box shown
// is recorded. With no queued answer the box answers as if closed (Cancel, else No, else OK)
// and counts as unexpected.
#include "platform/MessageBoxSeam.h"

#include <QList>
#include <deque>

class TScriptedMessageBoxes : public IMessageBoxSeam {
public:
  int show(const TMessageBoxRequest& request) override;

  void queueAnswer(int modalResult) { answers.push_back(modalResult); }

  std::deque<int> answers;
  QList<TMessageBoxRequest> shown;
  int unexpected = 0;
  bool echoToStandardError = false;  // windowless runs print the boxes they skip
};
