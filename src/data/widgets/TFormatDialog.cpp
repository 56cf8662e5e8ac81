// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TFormatDialog.h"

#include "catalog/TTable.h"
#include "data/FormatFile.h"
#include "data/TFormat.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QIcon Swatch(const QColor& color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}
} // namespace

TFormatDialog::TFormatDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormatDialog"));
  setWindowTitle(QStringLiteral("Conditional formatting"));

  ListBox = new QListWidget(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  ListBox->setAccessibleName(QStringLiteral("Conditions"));
  btnAddNewCondition = new QPushButton(QStringLiteral("Add new condition"), this);
  btnAddNewCondition->setObjectName(QStringLiteral("btnAddNewCondition"));

  panelAdd = new QWidget(this);
  panelAdd->setObjectName(QStringLiteral("panelAdd"));
  cbColor = new QComboBox(panelAdd);
  cbColor->setObjectName(QStringLiteral("cbColor"));
  for (const TNamedColor& named : StandardAndExtendedColors())
    cbColor->addItem(Swatch(ColorToQColor(named.color)), named.caption, QVariant::fromValue(named.color));
  cbColumn = new QComboBox(panelAdd);
  cbColumn->setObjectName(QStringLiteral("cbColumn"));
  cbColumn->setAccessibleName(QStringLiteral("Column"));
  cbCondition = new QComboBox(panelAdd);
  cbCondition->setObjectName(QStringLiteral("cbCondition"));
  cbCondition->addItems(TFormat::Conditions());
  edValue = new QLineEdit(panelAdd);
  edValue->setObjectName(QStringLiteral("edValue"));
  edValue->setAccessibleName(QStringLiteral("Value"));
  btnAdd = new QPushButton(QStringLiteral("Add"), panelAdd);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAddCancel = new QPushButton(QStringLiteral("Cancel"), panelAdd);
  btnAddCancel->setObjectName(QStringLiteral("btnAddCancel"));
  auto* panelLayout = new QHBoxLayout(panelAdd);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : std::initializer_list<QWidget*>{cbColor, cbColumn, cbCondition, edValue, btnAdd, btnAddCancel})
    panelLayout->addWidget(w);

  btnSave = new QPushButton(QStringLiteral("Save"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAddNewCondition);
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox);
  layout->addWidget(panelAdd);
  layout->addLayout(buttons);
  resize(560, 320);

  connect(btnAddNewCondition, &QPushButton::clicked, this, [this] { ShowAddPanel(true); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(btnAddCancel, &QPushButton::clicked, this, [this] { ShowAddPanel(false); });
  // Deleting the item removes it from the list straight away, but the table's rules stay unchanged
  // until "Save" rebuilds them from the list.
  connect(ListBox, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) { delete item; });
  connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormatDialog::ShowAddPanel(bool visible) { panelAdd->setVisible(visible); }

// The line is parsed only to build the visible text "column condition value" and the colour icon;
// the unchanged line is what gets stored under Qt::UserRole, so Lines() returns exactly the text
// that was added.
void TFormatDialog::AddLine(const QString& line) {
  TFormat format;
  format.Assign(line);
  auto* item = new QListWidgetItem(format.column + QLatin1Char(' ') + format.condition + QLatin1Char(' ') + format.value, ListBox);
  item->setData(Qt::UserRole, line);
  // Rules without a colour get no icon.
  if (format.HasColor()) item->setIcon(Swatch(ColorToQColor(format.color)));
}

void TFormatDialog::AddClick() {
  // Builds the rule from whatever the panel shows at the moment, with no check on an empty column
  // or value; the colour comes back from the TColor stored as item data when the colour box was
  // filled.
  const TFormat format(cbColor->currentData().value<TColor>(), cbColumn->currentText(), cbCondition->currentText(), edValue->text());
  AddLine(format.AsString());
  ShowAddPanel(false);
}

QStringList TFormatDialog::Lines() const {
  QStringList lines;
  // Reads the stored rule text, not the display text, keeping list order.
  for (int i = 0; i < ListBox->count(); ++i) lines << ListBox->item(i)->data(Qt::UserRole).toString();
  return lines;
}

bool TFormatDialog::Edit(TTable& table, const QStringList& columns, const QString& DbId) {
  // Only entries of the table's formatList that are TFormat objects are shown; others are skipped
  // here.
  ListBox->clear();
  for (const auto& base : table.formatList)
    if (const auto* format = dynamic_cast<const TFormat*>(base.get())) AddLine(format->AsString());
  cbColumn->clear();
  cbColumn->addItems(columns);
  // With no columns the column box is left with nothing chosen (-1) rather than index 0.
  cbColumn->setCurrentIndex(columns.isEmpty() ? -1 : 0);
  cbCondition->setCurrentIndex(0);
  edValue->clear();
  // findData matches the TColor stored with each colour item; if clMoneyGreen is not among them,
  // findData gives -1 and no colour is chosen.
  cbColor->setCurrentIndex(cbColor->findData(QVariant::fromValue(clMoneyGreen)));
  ShowAddPanel(false);

  // On "Cancel" the table's rules are left untouched and false is returned.
  if (Platform().dialogs().execModal(this) != QDialog::Accepted) return false;
  // On "Save" the rules are rebuilt one per list line, in list order, each by Assign on its text;
  // the result of writing the format file is the return value.
  table.formatList.clear();
  for (const QString& line : Lines()) {
    auto format = std::make_unique<TFormat>();
    format->Assign(line);
    table.formatList.push_back(std::move(format));
  }
  return SaveFormats(table, DbId);
}
