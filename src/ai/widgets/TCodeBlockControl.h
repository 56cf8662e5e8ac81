// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A code block of a chat message: a dark panel with the language and the buttons "Copy"
// and "Run" above a read-only code box. "Run" shows while the main window can run code.
#include "ai/widgets/TChatBlockControl.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TCodeBlockControl : public TChatBlockControl {
  Q_OBJECT
public:
  TCodeBlockControl(const QString& language, const QString& code, QWidget* parent);

  QPushButton* CopyButton() const { return FCopyButton; }
  QPushButton* RunButton() const { return FRunButton; }
  QLabel* LangLabel() const { return FLangLabel; }
  QPlainTextEdit* CodeMemo() const { return FCodeMemo; }

  // "Copy": the code on the clipboard, then the message that says so.
  void CopyClick();
  // "Run": the code as the data of the table it reads, or in a new query tab.
  void RunClick();

protected:
  void AdjustHeight() override;

private:
  void CreateParts();

  QWidget* FHeaderPanel = nullptr;
  QLabel* FLangLabel = nullptr;
  QPushButton* FCopyButton = nullptr;
  QPushButton* FRunButton = nullptr;
  QPlainTextEdit* FCodeMemo = nullptr;
  QString FCodeText;
  QString FLanguage;
};
