// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tab in a definition editor inserts two blanks at the caret (replacing a selection) instead
// of moving the focus on.
class TsqlMemo2;

void InstallTwoBlankTab(TsqlMemo2* editor);
