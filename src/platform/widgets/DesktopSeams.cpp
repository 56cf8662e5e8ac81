// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DesktopSeams.h"

#include "platform/Platform.h"
#include "platform/real/SystemClipboard.h"
#include "platform/widgets/WidgetDesktop.h"
#include "platform/widgets/WidgetDialogs.h"
#include "platform/widgets/WidgetFileDialogs.h"
#include "platform/widgets/WidgetMessageBoxes.h"

// The system seams are installed first; then the widget message boxes, dialogs, file dialogs,
// system clipboard and widget desktop are set on the same Platform() object, each handed over as a
// unique_ptr.
void InstallDesktopSeams() {
  InstallSystemSeams();
  TPlatform& p = Platform();
  p.setMessageBoxes(std::make_unique<TWidgetMessageBoxes>());
  p.setDialogs(std::make_unique<TWidgetDialogs>());
  p.setFileDialogs(std::make_unique<TWidgetFileDialogs>());
  p.setClipboard(std::make_unique<TSystemClipboard>());
  p.setDesktop(std::make_unique<TWidgetDesktop>());
}
