// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column chooser "Columns": every column of a data grid with a check when it shows, a
// filter box that greys out the columns whose names do not contain its text, a check box that
// checks or unchecks all, and the table's column-set history. OK hands the checks to the data
// view, which shows and hides the columns and records the set.
#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TData;
class TDb;

class TColumns : public QDialog {
  Q_OBJECT
public:
  explicit TColumns(QWidget* parent = nullptr);

  // Lists the controller's columns (checked when visible) and its column-set history, runs
  // modally (through the dialog seam) and on OK applies the checks. True on OK.
  bool Choose(TData& data);

  // Fills the dialog: column names with their checks, their quoted names (for the history
  // entries) and the history entries.
  void Fill(const QStringList& names, const QStringList& quotedNames, const QList<bool>& checked, const QStringList& history);
  QList<bool> Checked() const;
  // Unchecks every column, then checks those named in the entry; the empty entry ("all
  // columns") checks all.
  void ApplyHistoryEntry(const QString& entry);
  // Greys out every column whose name does not contain the text (letter case ignored).
  void ApplyFilter(const QString& text);

  QComboBox* ColumnsHistory = nullptr;
  QLineEdit* edSearch = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QListWidget* clbox = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  TDb* Db = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void updateOk();

  QStringList quotedNames_;
};

// The one column chooser of the program.
TColumns& Columns();
