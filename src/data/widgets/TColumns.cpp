// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TColumns.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "data/DataHistories.h"
#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TColumns::TColumns(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Columns"));
  setWindowTitle(QStringLiteral("Columns"));

  ColumnsHistory = new QComboBox(this);
  ColumnsHistory->setObjectName(QStringLiteral("ColumnsHistory"));
  edSearch = new QLineEdit(this);
  edSearch->setObjectName(QStringLiteral("edSearch"));
  // The all-columns box starts checked. Toggling it rewrites every item's check, greyed-out items
  // included.
  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setAccessibleName(QStringLiteral("All columns"));
  CheckBox1->setToolTip(QStringLiteral("All columns"));
  CheckBox1->setChecked(true);
  clbox = new QListWidget(this);
  clbox->setObjectName(QStringLiteral("clbox"));
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(CheckBox1);
  filterRow->addWidget(edSearch, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ColumnsHistory);
  layout->addLayout(filterRow);
  layout->addWidget(clbox, 1);
  layout->addLayout(buttons);
  resize(320, 460);
  setAccessibleName(QStringLiteral("Choose columns"));
  ColumnsHistory->setAccessibleName(QStringLiteral("Column sets used before"));
  edSearch->setAccessibleName(QStringLiteral("Search columns"));
  clbox->setAccessibleName(QStringLiteral("Columns shown"));

  // The filter sends printable keys typed in the list into the search box.
  clbox->installEventFilter(this);
  connect(edSearch, &QLineEdit::textChanged, this, &TColumns::ApplyFilter);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    for (int i = 0; i < clbox->count(); ++i) clbox->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  });
  // Only a user choice in the combo applies an entry. The setCurrentIndex(-1) in Fill does not
  // emit activated.
  connect(ColumnsHistory, &QComboBox::activated, this, [this](int index) { ApplyHistoryEntry(ColumnsHistory->itemText(index)); });
  // Every check change re-judges OK, including each change made by the all-columns box.
  connect(clbox, &QListWidget::itemChanged, this, [this] { updateOk(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TColumns::Fill(const QStringList& names, const QStringList& quotedNames, const QList<bool>& checked, const QStringList& history) {
  // quotedNames_ runs parallel to the list rows by index, for ApplyHistoryEntry.
  quotedNames_ = quotedNames;
  // The blocker keeps the items being built from firing itemChanged one by one. updateOk runs once
  // at the end instead.
  const QSignalBlocker block(clbox);
  clbox->clear();
  for (int i = 0; i < names.size(); ++i) {
    auto* item = new QListWidgetItem(names.at(i), clbox);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A missing check flag reads as false, so a short `checked` leaves the remaining rows
    // unchecked.
    item->setCheckState(checked.value(i) ? Qt::Checked : Qt::Unchecked);
  }
  ColumnsHistory->clear();
  ColumnsHistory->addItems(history);
  // With -1 no history entry shows as chosen until the user picks one.
  ColumnsHistory->setCurrentIndex(-1);
  edSearch->clear();
  updateOk();
}

QList<bool> TColumns::Checked() const {
  QList<bool> checked;
  // There is one flag per row in list order. Rows greyed out by the filter count too.
  for (int i = 0; i < clbox->count(); ++i) checked.append(clbox->item(i)->checkState() == Qt::Checked);
  return checked;
}

void TColumns::ApplyHistoryEntry(const QString& entry) {
  for (int i = 0; i < clbox->count(); ++i) {
    // A row missing from quotedNames_ is tested as an empty name.
    const bool on = entry.isEmpty() || ColumnInSet(entry, quotedNames_.value(i));
    clbox->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

void TColumns::ApplyFilter(const QString& text) {
  for (int i = 0; i < clbox->count(); ++i) {
    QListWidgetItem* item = clbox->item(i);
    const bool match = item->text().contains(text, Qt::CaseInsensitive);
    // Only ItemIsEnabled changes, and checks are kept. Empty text matches every row, so clearing
    // the search enables all rows again.
    item->setFlags(match ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
  }
}

void TColumns::updateOk() {
  // A choice without any column would leave the grid empty and read back as "all columns".
  btnOk->setEnabled(Checked().contains(true));
}

bool TColumns::eventFilter(QObject* watched, QEvent* event) {
  if (watched == clbox && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Space is not redirected, so it stays with the list. Ctrl and Alt combinations are not
    // redirected either.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && text != QStringLiteral(" ") &&
                           (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (printable) {
      edSearch->setText(edSearch->text() + text);
      edSearch->setFocus();
      // The cursor goes to the end so the next keys append. Returning true keeps the key from the
      // list.
      edSearch->setCursorPosition(static_cast<int>(edSearch->text().size()));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TColumns::showEvent(QShowEvent* event) {
  // Clearing the search on each show fires textChanged, and the filter then enables every row
  // again.
  edSearch->clear();
  QDialog::showEvent(event);
}

bool TColumns::Choose(TData& data) {
  const TColumnList* columns = data.GetColumns();
  // With no columns the dialog is not shown and nothing changes.
  if (columns == nullptr || columns->empty()) return false;
  Db = data.DB;
  QStringList names;
  QStringList quoted;
  QList<bool> checked;
  for (size_t i = 0; i < columns->size(); ++i) {
    const QString& name = columns->at(i)->name;
    names.append(name);
    // History entries hold quoted names, so the rows are compared through Db->fCol when there is a
    // database.
    quoted.append(Db != nullptr ? Db->fCol(name) : name);
    // Data column i is grid column i + 1.
    checked.append(data.dataGrid->ColVisible(static_cast<int>(i) + 1));
  }
  // The history as the file holds it now: a table showing all columns has not read it.
  if (data.table != nullptr && data.table->SelectedColumnsHistory < 0) data.table->SelectedColumnsHistory = -2;
  data.CheckColumnHistory();
  Fill(names, quoted, checked, data.ColumnHistory());
  // Cancel returns false and leaves the grid's columns as they were.
  if (Platform().dialogs().execModal(this) != QDialog::Accepted) return false;
  data.ApplyColumnChoice(Checked());
  return true;
}

TColumns& Columns() {
  static TColumns* dialog = new TColumns;  // lives for the whole run, like the main window's dialogs
  return *dialog;
}
