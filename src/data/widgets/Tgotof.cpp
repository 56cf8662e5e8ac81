// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/Tgotof.h"

#include "data/widgets/DialogButtons.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tgotof::Tgotof(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gotof"));
  setWindowTitle(QStringLiteral("Go to column"));
  edSearch = new QLineEdit(this);
  edSearch->setObjectName(QStringLiteral("edSearch"));
  edSearch->setAccessibleName(QStringLiteral("Search columns"));
  // The filter lets the search box drive the list with Up, Down and Enter while it keeps focus.
  edSearch->installEventFilter(this);
  list = new QListWidget(this);
  list->setObjectName(QStringLiteral("list"));
  list->setAccessibleName(QStringLiteral("Columns"));
  QHBoxLayout* buttons = AcceptCancelRow(*this, QStringLiteral("OK"), QStringLiteral("btnOk"), btnOk, btnCancel);
  connect(edSearch, &QLineEdit::textChanged, this, &Tgotof::ApplyFilter);
  // OK follows the current row: enabled only while a visible entry is current.
  connect(list, &QListWidget::currentRowChanged, this, &Tgotof::UpdateOk);
  connect(list, &QListWidget::itemDoubleClicked, this, [this]() {
    if (list->currentItem() != nullptr) accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edSearch);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
}

void Tgotof::UpdateOk() {
  const QListWidgetItem* item = list->currentItem();
  btnOk->setEnabled(item != nullptr && !item->isHidden());
}

void Tgotof::ApplyFilter() {
  const QString filter = edSearch->text();
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    // An empty filter matches every entry, because every string contains the empty string.
    const bool shown = item->text().contains(filter, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && first == nullptr) first = item;
  }
  // The current entry is kept if it is still shown; otherwise the first shown entry becomes
  // current, or none when nothing matches.
  if (list->currentItem() == nullptr || list->currentItem()->isHidden()) list->setCurrentItem(first);
  UpdateOk();
}

bool Tgotof::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edSearch && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      const int step = key->key() == Qt::Key_Up ? -1 : 1;
      // Hidden rows are skipped. At the ends nothing moves. From no current row (-1), Down starts
      // at row 0, while Up starts at -2 and so does nothing. The arrow key is always consumed.
      for (int i = list->currentRow() + step; i >= 0 && i < list->count(); i += step)
        if (!list->item(i)->isHidden()) {
          list->setCurrentRow(i);
          break;
        }
      return true;
    }
    // Enter confirms only while OK is enabled; otherwise it is passed on.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && btnOk->isEnabled()) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString Tgotof::Choose(const QStringList& entries) {
  list->clear();
  list->addItems(entries);
  edSearch->clear();
  list->setCurrentRow(-1);
  ApplyFilter();
  // ApplyFilter makes the first entry current; clearing it again means nothing is chosen and OK
  // stays disabled until the user picks or moves.
  list->setCurrentRow(-1);
  UpdateOk();
  edSearch->setFocus();
  if (Platform().dialogs().execModal(this) != QDialog::Accepted) return QString();
  const QListWidgetItem* item = list->currentItem();
  // A chosen entry that is hidden or missing also yields an empty string, as on cancel.
  return item != nullptr && !item->isHidden() ? item->text() : QString();
}
