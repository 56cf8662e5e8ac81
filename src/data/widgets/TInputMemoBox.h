// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value editor: one shared dialog with a caption label and, one at a time, a multi-line
// text box, a drop-down or the three-way choice False/True/null. Enter saves, Alt+Enter
// adds a line break, Esc cancels. Shown modally through the dialog seam.
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TInputMemoBox : public QDialog {
  Q_OBJECT
public:
  explicit TInputMemoBox(QWidget* parent = nullptr);

  // Text mode: true on "Save", with the text box's text in value.
  bool InputMemoQuery(const QString& caption, const QString& prompt, QString& value);
  // Text mode starting from `Default`; the text saved, else `Default`.
  QString InputMemoBox(const QString& caption, const QString& prompt, const QString& Default);
  // Choice mode: "1"/"TRUE" selects True, "0"/"FALSE" False (any case), else null. On
  // "Save" the value becomes "0", "1" or `nullMarker`.
  bool InputCheckBoxQuery(const QString& caption, const QString& prompt, const QString& nullMarker, QString& value);
  // Drop-down mode: the item at `index` (the first when out of range) is preselected; on
  // "Save" the chosen index; true when it is >= 0.
  bool InputSelectQuery(const QString& caption, const QString& prompt, int& index, const QStringList& items);

  // The choice: 0 False, 1 True, 2 null.
  int RadioIndex() const;
  void SetRadioIndex(int index);

  QLabel* LblCaption = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* lblHint = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  enum class TMode { Text, Choice, Select };
  void SetMode(TMode mode, const QString& caption, const QString& prompt);
  bool Run();

  QButtonGroup* radios_ = nullptr;
};

// The shared value editor (created on first use).
TInputMemoBox& InputMemoBoxDialog();
