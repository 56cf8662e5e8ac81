// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TinsertRec.h"

#include "data/widgets/DialogButtons.h"
#include "foundation/sql/SqlMarkers.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

TinsertRec::TinsertRec(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("insertRec"));
  setAccessibleName(QStringLiteral("Insert new record"));
  resize(520, 420);
  grid = new QTableWidget(0, 2, this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setAccessibleName(QStringLiteral("New record's values"));
  grid->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Value")});
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->hide();
  QHBoxLayout* buttons = AcceptCancelRow(*this, QStringLiteral("Insert"), QStringLiteral("btnInsert"), btnInsert, btnCancel);
  // Ctrl+Ins and Ctrl with keypad 0 both confirm like "Insert".
  for (const QKeySequence& keys : {QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid, 1);
  layout->addLayout(buttons);
}

// Returns null when the row has no drop-down in its value cell.
QComboBox* TinsertRec::ValueBox(int row) const { return qobject_cast<QComboBox*>(grid->cellWidget(row, 1)); }

void TinsertRec::Paint(QComboBox* box) {
  const QString text = box->currentText();
  // The two placeholder entries get a grey background; real values keep the default style.
  const bool grey = text == emptyItem || text == nullItem;
  box->setStyleSheet(grey ? QStringLiteral("QComboBox { background: rgb(244, 244, 244); }") : QString());
}

bool TinsertRec::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // The drop-downs are editable, so key presses usually reach their line edit; the row is
      // found by matching either the box or its line edit.
      for (int r = 0; r < grid->rowCount(); ++r) {
        QComboBox* box = ValueBox(r);
        if (box == nullptr || (watched != box && watched != box->lineEdit())) continue;
        const int next = r + (key == Qt::Key_Up ? -1 : 1);
        // On the first or last row the key is swallowed and focus stays put.
        if (next < 0 || next >= grid->rowCount()) return true;
        grid->setCurrentCell(next, 1);
        ValueBox(next)->setFocus();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TinsertRec::Edit(const QString& tableName, QList<TInsertRow>& rows) {
  setWindowTitle(tableName);
  grid->clearContents();
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const TInsertRow& row = rows[r];
    auto* name = new QTableWidgetItem(row.name);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grid->setItem(r, 0, name);
    auto* box = new QComboBox(grid);
    box->setEditable(true);
    box->setAccessibleName(row.name);
    box->addItem(emptyItem);
    box->addItem(nullItem);
    // The current value gets its own entry only when the column is included and not NULL;
    // otherwise a placeholder stands for it.
    const bool plainValue = row.included && row.value != nullV;
    if (plainValue) box->addItem(row.value);
    for (const QString& choice : row.choices)
      if (box->findText(choice, Qt::MatchExactly) < 0) box->addItem(choice);
    // The starting text follows the row: left out shows "<empty>", nullV shows "<null>", and
    // anything else shows the value itself.
    box->setCurrentText(!row.included ? emptyItem : row.value == nullV ? nullItem : row.value);
    box->installEventFilter(this);
    // The line edit needs its own filter, since Up and Down typed in it never reach the box.
    if (box->lineEdit() != nullptr) box->lineEdit()->installEventFilter(this);
    // The background is recomputed whenever the text changes, including while typing.
    connect(box, &QComboBox::currentTextChanged, this, [this, box]() { Paint(box); });
    Paint(box);
    grid->setCellWidget(r, 1, box);
  }
  if (Platform().dialogs().execModal(this) != QDialog::Accepted) return false;
  for (int r = 0; r < rows.size(); ++r) {
    // Any text other than "<empty>" includes the column. "<null>" becomes nullV, "<empty>" leaves
    // an empty value, and other text is stored as typed; typing "<empty>" by hand counts as the
    // placeholder.
    const QString text = ValueBox(r)->currentText();
    rows[r].included = text != emptyItem;
    rows[r].value = text == nullItem ? nullV : text == emptyItem ? QString() : text;
  }
  return true;
}
