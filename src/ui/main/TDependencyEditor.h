// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Editor" page (`tsEditor`): a source file found by the dependency search, in
// `EditorFilesource`, with "Save" (bold while the text differs from the file) and "Reload".
// The file keeps its encoding and line breaks; "Save" writes the file that was loaded,
// whatever node is selected later.
#include "catalog/dependencies/DepFileText.h"

#include <QWidget>
#include <optional>

class QPushButton;
class TsqlMemo2;

class TDependencyEditor : public QWidget {
  Q_OBJECT
public:
  explicit TDependencyEditor(QWidget* parent = nullptr);

  // Loads the file (asking first to save a changed one), finds `word` and shows its first
  // occurrence. False when the file could not be read or the user kept the changed one.
  bool OpenFile(const QString& path, const QString& word);
  // "Save": the text into the loaded file; "IO error - " + file when it cannot be written
  // (the file keeps its bytes and "Save" stays bold).
  bool Save();
  // "Reload": the file read again (asking first when changed).
  bool ReloadFile();
  // Before the text is left (another file, "x"): a changed text is offered for saving.
  // False only when saving was wanted and failed.
  bool AskToSave();
  bool Modified() const;
  QString FilePath() const { return file_ ? file_->Path() : QString(); }

  TsqlMemo2* Editor() const { return EditorFilesource_; }
  QPushButton* SaveButton() const { return btnSave_; }
  QPushButton* ReloadButton() const { return btnReload_; }

private:
  bool Load(const QString& path);
  void SetModified(bool modified);

  TsqlMemo2* EditorFilesource_;
  QPushButton* btnSave_;
  QPushButton* btnReload_;
  std::optional<TDepFileText> file_;
  bool assigning_ = false;
};
