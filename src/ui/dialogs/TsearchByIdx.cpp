// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TsearchByIdx.h"

#include "ui/WidgetNames.h"
#include "ui/dialogs/DialogButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A two-choice "look in" box and a search line above accept and cancel buttons. The accept button
// is kept in btnSearch.
TsearchByIdx::TsearchByIdx(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("searchByIdx"));
  setWindowTitle(QStringLiteral("Search table by index"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  lookIn = Named(new QComboBox(this), QStringLiteral("lookInIdx"), QStringLiteral("Look in"));
  // The order matters: ByColumn tests for index 1, the second entry.
  lookIn->addItems({QStringLiteral("search by index name"), QStringLiteral("search for the index that contains the column")});
  form->addRow(QStringLiteral("Look in:"), lookIn);
  edtSearch = Named(new QLineEdit(this), QStringLiteral("edtSearchIdx"), QStringLiteral("Search"));
  form->addRow(QStringLiteral("Search:"), edtSearch);
  layout->addLayout(form);
  btnSearch = AddAcceptCancelButtons(*this, *layout, QStringLiteral("Search"), QStringLiteral("btnSearch"));
}

// Resets both controls, so a reused dialog does not show the previous search.
void TsearchByIdx::Activate() {
  lookIn->setCurrentIndex(0);
  edtSearch->clear();
}

bool TsearchByIdx::ByColumn() const { return lookIn->currentIndex() == 1; }

// Focus is set after the base handler, so the user can type the search text at once.
void TsearchByIdx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edtSearch->setFocus(Qt::OtherFocusReason);
}
