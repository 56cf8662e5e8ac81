// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TDependencyEditor.h"

#include "foundation/Dialogs.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/WidgetNames.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Edits mark the text as changed, except while Load sets the text under `assigning_`.
TDependencyEditor::TDependencyEditor(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("tsEditor"));
  EditorFilesource_ = new TsqlMemo2(this, false);
  Named(EditorFilesource_, QStringLiteral("EditorFilesource"), QStringLiteral("Source file"));
  btnSave_ = Named(new QPushButton(QStringLiteral("Save"), this), QStringLiteral("btnSaveFilesource"));
  btnReload_ = Named(new QPushButton(QStringLiteral("Reload"), this), QStringLiteral("btnReloadFilesource"));
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(btnSave_);
  buttons->addWidget(btnReload_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(EditorFilesource_, 1);
  layout->addLayout(buttons);
  connect(EditorFilesource_, &TsqlMemo2::textChanged, this, [this] {
    if (!assigning_) SetModified(true);
  });
  connect(btnSave_, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReload_, &QPushButton::clicked, this, [this] { ReloadFile(); });
}

// The changed state is kept only as the bold font of the Save button.
bool TDependencyEditor::Modified() const { return btnSave_->font().bold(); }

void TDependencyEditor::SetModified(bool modified) {
  QFont font = btnSave_->font();
  font.setBold(modified);
  btnSave_->setFont(font);
}

// Gives true with no file, with an unchanged text, or when the user declines. The changes are then
// dropped. Otherwise it gives the result of Save.
bool TDependencyEditor::AskToSave() {
  if (!file_ || !Modified()) return true;
  if (!DlgOtazka(QStringLiteral("The file ") + file_->Path() + QStringLiteral(" was changed. Save it?"))) return true;
  return Save();
}

// A failed read shows its error and keeps the previous file and text.
bool TDependencyEditor::Load(const QString& path) {
  QString error;
  std::optional<TDepFileText> loaded = TDepFileText::Load(path, error);
  if (!loaded) {
    DlgChyba(error);
    return false;
  }
  file_ = std::move(loaded);
  // The flag keeps the textChanged handler from marking the freshly loaded text as changed.
  assigning_ = true;
  EditorFilesource_->Assigne(file_->EditorText());
  assigning_ = false;
  SetModified(false);
  return true;
}

bool TDependencyEditor::OpenFile(const QString& path, const QString& word) {
  // Stops before loading when the user wanted to save and saving failed.
  if (!AskToSave() || !Load(path)) return false;
  if (!word.isEmpty()) {
    EditorFilesource_->setSearchText(word, true);
    EditorFilesource_->GoTohighLightWord();
  }
  return true;
}

bool TDependencyEditor::Save() {
  if (!file_) return false;
  if (!file_->Save(EditorFilesource_->text())) {
    DlgChyba(QStringLiteral("IO error - ") + file_->Path());
    return false;
  }
  SetModified(false);
  return true;
}

bool TDependencyEditor::ReloadFile() {
  // With no file loaded, there is nothing to reload and it gives false.
  if (!file_ || !AskToSave()) return false;
  return Load(file_->Path());
}
