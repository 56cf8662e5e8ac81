// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBoxSeam.h"

// Maps a single button flag to its result. A combined value such as mbYes|mbNo matches no case and
// gives mrNone.
TModalResult ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
  case mbYes: return mrYes;
  case mbNo: return mrNo;
  case mbOK: return mrOk;
  case mbCancel: return mrCancel;
  case mbAbort: return mrAbort;
  case mbRetry: return mrRetry;
  case mbIgnore: return mrIgnore;
  case mbAll: return mrAll;
  case mbNoToAll: return mrNoToAll;
  case mbYesToAll: return mrYesToAll;
  case mbHelp: return mrHelp;
  case mbClose: return mrClose;
  }
  return mrNone;
}
