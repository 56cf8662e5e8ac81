// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TSearch.h"

#include "ui/WidgetNames.h"
#include "ui/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// The pages are added in the same order as the lookIn items, because ShowChoicePage uses the
// combo's index as the page index and Choice casts that index to TLookIn.
TSearch::TSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Search"));
  setWindowTitle(QStringLiteral("Search"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout();
  lookIn = Named(new QComboBox(this), QStringLiteral("lookIn"), QStringLiteral("Look in"));
  lookIn->addItems({QStringLiteral("tables and views"), QStringLiteral("functions and procedures"), QStringLiteral("files")});
  top->addRow(QStringLiteral("Look in:"), lookIn);
  layout->addLayout(top);

  pages = Named(new QStackedWidget(this), QStringLiteral("searchPages"));
  auto* tables = new QWidget(pages);
  auto* tablesForm = new QFormLayout(tables);
  edtColumn = Named(new QLineEdit(tables), QStringLiteral("edtColumn"), QStringLiteral("Column"));
  tablesForm->addRow(QStringLiteral("Column:"), edtColumn);
  auto* valueRow = new QHBoxLayout();
  isLike = Named(new QComboBox(tables), QStringLiteral("isLike"), QStringLiteral("Operator"));
  // The first operator is empty; while it is chosen, the value box stays hidden.
  isLike->addItems({QString(), QStringLiteral("="), QStringLiteral("like"), QStringLiteral(">"), QStringLiteral(">="),
                    QStringLiteral("<"), QStringLiteral("<=")});
  isLike->setCurrentIndex(0);
  edtValue = Named(new QLineEdit(tables), QStringLiteral("edtValue"), QStringLiteral("Value"));
  edtValue->hide();
  valueRow->addWidget(isLike);
  valueRow->addWidget(edtValue, 1);
  tablesForm->addRow(valueRow);
  pages->addWidget(tables);

  auto* functions = new QWidget(pages);
  auto* functionsForm = new QFormLayout(functions);
  searchValue = Named(new QLineEdit(functions), QStringLiteral("searchValue"), QStringLiteral("Search"));
  functionsForm->addRow(QStringLiteral("Search:"), searchValue);
  cbSearchWholeWords = Named(new QCheckBox(QStringLiteral("&Whole words only"), functions), QStringLiteral("cbSearchWholeWords"));
  functionsForm->addRow(cbSearchWholeWords);
  pages->addWidget(functions);

  auto* files = new QWidget(pages);
  auto* filesForm = new QFormLayout(files);
  searchInFiles = Named(new QLineEdit(files), QStringLiteral("searchInFiles"), QStringLiteral("Search"));
  filesForm->addRow(QStringLiteral("Search:"), searchInFiles);
  btnConfiguration = Named(new QPushButton(QStringLiteral("Configuration"), files), QStringLiteral("btnSearchConfiguration"),
                           QStringLiteral("Dependencies in files - configuration"));
  filesForm->addRow(btnConfiguration);
  pages->addWidget(files);
  layout->addWidget(pages);

  // The accepting button is kept as btnSearch.
  btnSearch = AddAcceptCancelButtons(*this, *layout, QStringLiteral("Search"), QStringLiteral("btnSearch"));

  // The lambda drops the index argument, because ShowChoicePage reads the index itself.
  connect(lookIn, &QComboBox::currentIndexChanged, this, [this] { ShowChoicePage(); });
  // activated comes only from the user's choice, so Activate calls isLikeActivated itself.
  connect(isLike, &QComboBox::activated, this, &TSearch::isLikeActivated);
  connect(btnConfiguration, &QPushButton::clicked, this, &TSearch::configureRequested);
}

void TSearch::Activate(TLookIn choice) {
  // All four boxes are emptied but the operator is not, so the value box's visibility is then set
  // to match the operator left chosen.
  for (QLineEdit* box : {edtColumn, edtValue, searchValue, searchInFiles}) box->clear();
  isLikeActivated();
  // setCurrentIndex signals only when the index changes, so ShowChoicePage is also called
  // directly.
  lookIn->setCurrentIndex(choice);
  ShowChoicePage();
}

TSearch::TLookIn TSearch::Choice() const { return static_cast<TLookIn>(lookIn->currentIndex()); }

void TSearch::ShowChoicePage() {
  pages->setCurrentIndex(lookIn->currentIndex());
  // Focus is set only while the dialog is visible; otherwise showEvent sets it.
  if (isVisible()) ValueBoxOfChoice()->setFocus(Qt::OtherFocusReason);
}

QLineEdit* TSearch::ValueBoxOfChoice() const {
  switch (Choice()) {
    case Tables: return edtColumn;
    case Functions: return searchValue;
    case Files: return searchInFiles;
  }
  // Fallback for a value that is none of the three.
  return edtColumn;
}

void TSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On each showing, focus goes to the box of the current choice.
  ValueBoxOfChoice()->setFocus(Qt::OtherFocusReason);
}

// Any non-empty operator shows the value box; the empty one hides it.
void TSearch::isLikeActivated() { edtValue->setVisible(!isLike->currentText().isEmpty()); }
