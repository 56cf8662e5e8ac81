// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of the data editing: the shared dialogs become the questions the editing
// commands ask (value editor, record editor, fill dialog, column finder, address opener),
// and the commands become the data grid's command handler. The main window calls this once.
void InstallDataEditDialogs();
