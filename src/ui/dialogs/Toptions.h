// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Options": the data-sort choice and the data grid's colours for this run, and the
// assistant's language and panel state, which the AI settings file keeps. Made once and
// opened again and again.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TOptColor;

class Toptions : public QDialog {
  Q_OBJECT
public:
  explicit Toptions(QWidget* parent = nullptr);

  // Shows the dialog modally: the "Common" tab first, the AI settings read; on any close
  // they are written.
  int Execute();
  // The AI settings into the controls; the language list rebuilt with the stored text first.
  void LoadAISettings();
  // The language's text and the hidden check box into the AI settings file.
  void SaveAISettings();

  // The option the colour panel shows (none while it is hidden).
  TOptColor* SelectedOption() const { return selected_; }

private:
  QWidget* BuildCommonTab();
  QWidget* BuildColorsTab();
  QWidget* BuildAiTab();
  void TreeView1Click(QTreeWidgetItem* item);
  void ColorListBox1Click();
  void UpdateExample();

  QTabWidget* PageControl1_ = nullptr;
  QButtonGroup* RadioGroup1_ = nullptr;
  QTreeWidget* TreeView1_ = nullptr;
  QWidget* ColorPanel_ = nullptr;
  QListWidget* ColorListBox1_ = nullptr;
  QLabel* Example_ = nullptr;
  QComboBox* Language_ = nullptr;
  QCheckBox* aiAutoStart_ = nullptr;
  TOptColor* selected_ = nullptr;
};
