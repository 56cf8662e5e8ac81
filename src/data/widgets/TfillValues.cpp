// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TfillValues.h"

#include "data/edit/FillSeries.h"
#include "data/widgets/DialogButtons.h"
#include "foundation/text/Numbers.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfillValues::TfillValues(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fillValues"));
  setWindowTitle(QStringLiteral("Fill values"));
  lblColumn = new QLabel(this);
  lblColumn->setObjectName(QStringLiteral("lblColumn"));
  edFirst = new QLineEdit(this);
  edFirst->setObjectName(QStringLiteral("edFirst"));
  cbStep = new QComboBox(this);
  cbStep->setObjectName(QStringLiteral("cbStep"));
  // These texts are the step kinds handed to FillStepOf; "=" hides the step field.
  cbStep->addItems({QStringLiteral("="), QStringLiteral("+"), QStringLiteral("-")});
  edStep = new QLineEdit(this);
  edStep->setObjectName(QStringLiteral("edStep"));
  edStep->setAccessibleName(QStringLiteral("Step"));
  preview = new QTableWidget(0, 1, this);
  preview->setObjectName(QStringLiteral("preview"));
  preview->setAccessibleName(QStringLiteral("Preview of the values"));
  preview->horizontalHeader()->hide();
  preview->horizontalHeader()->setStretchLastSection(true);
  QHBoxLayout* buttons = AcceptCancelRow(*this, QStringLiteral("OK"), QStringLiteral("btnOk"), btnOk, btnCancel);
  // Any edit of the first value or the step redraws the preview.
  connect(edFirst, &QLineEdit::textChanged, this, &TfillValues::UpdatePreview);
  connect(edStep, &QLineEdit::textChanged, this, &TfillValues::UpdatePreview);
  connect(cbStep, &QComboBox::currentIndexChanged, this, [this]() {
    edStep->setVisible(cbStep->currentText() != QLatin1String("="));
    UpdatePreview();
  });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Column:"), lblColumn);
  form->addRow(QStringLiteral("First value:"), edFirst);
  auto* step = new QHBoxLayout;
  step->addWidget(cbStep);
  step->addWidget(edStep, 1);
  form->addRow(QStringLiteral("Step:"), step);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(preview, 1);
  layout->addLayout(buttons);
}

void TfillValues::UpdatePreview() {
  // Both fields are converted with Vll. The series is cut to previewRows_ values, and the preview
  // gets one row per value returned.
  const QList<qint64> series =
      FillSeries(Vll(edFirst->text()), FillStepOf(cbStep->currentText()), Vll(edStep->text()), previewRows_);
  preview->setRowCount(static_cast<int>(series.size()));
  for (int r = 0; r < series.size(); ++r) preview->setItem(r, 0, new QTableWidgetItem(QString::number(series[r])));
}

bool TfillValues::Ask(TFillRequest& request) {
  // The row count is set before UpdatePreview runs, because the setText calls below already
  // trigger it through textChanged. Until Ask is first called, previewRows_ is 0.
  previewRows_ = request.previewRows;
  lblColumn->setText(request.columnName);
  edFirst->setText(QString::number(request.first));
  cbStep->setCurrentText(request.stepKind);
  edStep->setText(QString::number(request.step));
  // Visibility is set here directly because currentIndexChanged does not fire when the kind was
  // already selected.
  edStep->setVisible(request.stepKind != QLatin1String("="));
  // The explicit call covers the case where neither text changed, so no textChanged signal fired.
  UpdatePreview();
  if (Platform().dialogs().execModal(this) != QDialog::Accepted) return false;
  // On OK the request is overwritten from the controls. The step is read even when it is hidden
  // for "=".
  request.first = Vll(edFirst->text());
  request.stepKind = cbStep->currentText();
  request.step = Vll(edStep->text());
  return true;
}
