// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TAnalyzeQuery.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "query/ProcessGrids.h"
#include "ui/WidgetNames.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// The grid is created in the initialiser list, before the view that is handed a raw pointer to it.
TAnalyzeQuery::TAnalyzeQuery(QWidget* parent) : QDialog(parent), variants_(std::make_unique<TStringGrid>()) {
  Named(this, QStringLiteral("AnalyzeQuery"));
  setWindowTitle(QStringLiteral("Analyze query"));
  auto* layout = new QVBoxLayout(this);
  auto* exampleLabel = Named(new QLabel(QStringLiteral("Example:"), this), QStringLiteral("lblExample"));
  example_ = Named(new QPlainTextEdit(this), QStringLiteral("memoExample"), QStringLiteral("Example"));
  example_->setReadOnly(true);
  exampleLabel->setBuddy(example_);
  auto* variantsLabel = Named(new QLabel(QStringLiteral("All variants:"), this), QStringLiteral("lblVariants"));
  // The view shows the grid the dialog owns through variants_.
  variantsView_ = new TStringGridView(variants_.get(), this);
  variantsView_->SetName(QStringLiteral("gridVariants"), QStringLiteral("All variants"));
  variantsLabel->setBuddy(variantsView_);
  auto* buttons = Named(new QDialogButtonBox(QDialogButtonBox::Close, this), QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(exampleLabel);
  layout->addWidget(example_, 1);
  layout->addWidget(variantsLabel);
  layout->addWidget(variantsView_, 2);
  layout->addWidget(buttons);
  resize(900, 560);
}

TAnalyzeQuery::~TAnalyzeQuery() {
  // The body runs before variants_ is destroyed, while child widgets go only later, in QWidget's
  // destructor; deleting the view here keeps it from outliving the grid.
  delete variantsView_;  // the view reads the grid until it goes
  variantsView_ = nullptr;
}

void TAnalyzeQuery::Execute(const QString& example, const QString& sql, const TStringGrid& qaGrid) {
  example_->setPlainText(example);
  // The grid is filled before the dialog opens; execModal returns when it closes.
  FillVariants(qaGrid, sql, *variants_);
  Platform().dialogs().execModal(this);
}
