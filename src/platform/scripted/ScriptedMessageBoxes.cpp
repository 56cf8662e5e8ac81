// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <cstdio>

// The box is recorded, and echoed when asked, before either path. A queued answer is returned as
// it stands, whatever buttons the box offers.
int TScriptedMessageBoxes::show(const TMessageBoxRequest& request) {
  shown.append(request);
  if (echoToStandardError) {
    std::fprintf(stderr, "%s: %s\n", request.caption.toLocal8Bit().constData(),
                 request.text.toLocal8Bit().constData());
  }
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  ++unexpected;
  if (request.buttons & mbCancel) return mrCancel;
  if (request.buttons & mbNo) return mrNo;
  return mrOk;
}
