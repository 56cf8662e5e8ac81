// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/Toptions.h"

#include "catalog/dialect/DataSort.h"
#include "data/OptColorSample.h"
#include "data/TOptColor.h"
#include "data/widgets/OptColorTree.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kSwatch = 14;

QIcon Swatch(TColor color) {
  QPixmap pixmap(kSwatch, kSwatch);
  pixmap.fill(ColorToQColor(color));
  return QIcon(pixmap);
}
} // namespace

Toptions::Toptions(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("options"));
  setWindowTitle(QStringLiteral("Options"));
  PageControl1_ = Named(new QTabWidget(this), QStringLiteral("PageControl1"), QStringLiteral("Options pages"));
  PageControl1_->addTab(BuildCommonTab(), QStringLiteral("Common"));
  PageControl1_->addTab(BuildColorsTab(), QStringLiteral("Colors"));
  PageControl1_->addTab(BuildAiTab(), QStringLiteral("AI"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1_);
  setFixedSize(460, 340);
}

QWidget* Toptions::BuildCommonTab() {
  auto* page = Named(new QWidget(this), QStringLiteral("tsCommon"));
  auto* box = Named(new QGroupBox(QStringLiteral("Data sort"), page), QStringLiteral("RadioGroup1"));
  RadioGroup1_ = new QButtonGroup(box);
  auto* boxLayout = new QVBoxLayout(box);
  const QStringList items{QStringLiteral("by primary key descending"), QStringLiteral("by primary key ascending"),
                          QStringLiteral("without automatic sorting")};
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = Named(new QRadioButton(items[i], box), QStringLiteral("DataSort%1").arg(i));
    RadioGroup1_->addButton(radio, i);
    boxLayout->addWidget(radio);
  }
  RadioGroup1_->button(static_cast<int>(DataSort()))->setChecked(true);
  connect(RadioGroup1_, &QButtonGroup::idClicked, this, [](int id) { SetDataSort(static_cast<TDataSort>(id)); });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(box);
  layout->addStretch();
  return page;
}

QWidget* Toptions::BuildColorsTab() {
  auto* page = Named(new QWidget(this), QStringLiteral("tsColors"));
  TreeView1_ = Named(new QTreeWidget(page), QStringLiteral("TreeView1"), QStringLiteral("Colour options"));
  TreeView1_->setHeaderHidden(true);
  TreeView1_->clear();
  FillOptColorTree(*TreeView1_);
  TreeView1_->expandAll();
  connect(TreeView1_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });

  ColorPanel_ = Named(new QWidget(page), QStringLiteral("ColorPanel"));
  auto* colorLabel = new QLabel(QStringLiteral("Color:"), ColorPanel_);
  ColorListBox1_ = Named(new QListWidget(ColorPanel_), QStringLiteral("ColorListBox1"), QStringLiteral("Color"));
  colorLabel->setBuddy(ColorListBox1_);
  connect(ColorListBox1_, &QListWidget::itemClicked, this, [this] { ColorListBox1Click(); });
  auto* exampleLabel = new QLabel(QStringLiteral("Example:"), ColorPanel_);
  Example_ = Named(new QLabel(ColorPanel_), QStringLiteral("Example"));
  Example_->setTextFormat(Qt::PlainText);
  Example_->setAutoFillBackground(true);
  Example_->setAlignment(Qt::AlignCenter);
  Example_->setFrameShape(QFrame::Panel);
  Example_->setMinimumHeight(32);
  auto* panelLayout = new QVBoxLayout(ColorPanel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(colorLabel);
  panelLayout->addWidget(ColorListBox1_, 1);
  panelLayout->addWidget(exampleLabel);
  panelLayout->addWidget(Example_);
  ColorPanel_->hide();

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(TreeView1_, 1);
  layout->addWidget(ColorPanel_, 1);
  return page;
}

QWidget* Toptions::BuildAiTab() {
  auto* page = Named(new QWidget(this), QStringLiteral("tsAI"));
  Language_ = Named(new QComboBox(page), QStringLiteral("Language"), QStringLiteral("Language"));
  Language_->setEditable(true);
  Language_->setInsertPolicy(QComboBox::NoInsert);
  aiAutoStart_ = Named(new QCheckBox(QStringLiteral("open AI on start program"), page), QStringLiteral("aiAutoStart"));
  aiAutoStart_->setVisible(false);
  auto* save = Named(new QPushButton(QStringLiteral("Save"), page), QStringLiteral("btnAISave"));
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Language:"), Language_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(aiAutoStart_);
  layout->addStretch();
  layout->addWidget(save, 0, Qt::AlignRight);
  return page;
}

int Toptions::Execute() {
  PageControl1_->setCurrentIndex(0);
  RadioGroup1_->button(static_cast<int>(DataSort()))->setChecked(true);
  LoadAISettings();
  const int result = Platform().dialogs().execModal(this);
  SaveAISettings();
  return result;
}

void Toptions::LoadAISettings() {
  const QString language = AiLanguage();
  aiAutoStart_->setChecked(AiOpenOnStart());
  Language_->clear();
  Language_->addItems(AiLanguageChoices(language));
  Language_->setCurrentIndex(0);
  Language_->setEditText(language);
}

void Toptions::SaveAISettings() {
  SetAiLanguage(Language_->currentText());
  SetAiOpenOnStart(aiAutoStart_->isChecked());
}

void Toptions::TreeView1Click(QTreeWidgetItem* item) {
  selected_ = nullptr;
  if (item != nullptr && item->parent() != nullptr) {
    const QString group = item->parent()->text(0);
    for (const auto& option : listOptColor)
      if (option->Parent == group && option->Name == item->text(0)) selected_ = option.get();
  }
  ColorPanel_->setVisible(selected_ != nullptr);
  if (selected_ == nullptr) return;
  ColorListBox1_->clear();
  for (const TNamedColor& choice : OptColorChoices(*selected_)) {
    auto* entry = new QListWidgetItem(Swatch(choice.color), choice.caption, ColorListBox1_);
    entry->setData(Qt::UserRole, choice.color);
    if (choice.color == selected_->Color) ColorListBox1_->setCurrentItem(entry);
  }
  UpdateExample();
}

void Toptions::ColorListBox1Click() {
  const QListWidgetItem* entry = ColorListBox1_->currentItem();
  if (selected_ == nullptr || entry == nullptr) return;
  selected_->Color = entry->data(Qt::UserRole).value<TColor>();
  UpdateExample();
}

void Toptions::UpdateExample() {
  const TOptColorSample sample = OptColorSample(*selected_);
  Example_->setText(selected_->Name);
  QPalette p = Example_->palette();
  p.setColor(QPalette::Window, sample.background);
  p.setColor(QPalette::WindowText, sample.text);
  Example_->setPalette(p);
}
