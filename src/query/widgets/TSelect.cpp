// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TSelect.h"

#include "catalog/TDb.h"
#include "platform/widgets/SpokenNames.h"
#include "query/widgets/TsqlMemo2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// The label is the list's buddy, so the label's shortcut moves focus to the list; the list takes
// the spare height.
QWidget* Titled(const QString& title, QWidget* list, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(title, box);
  label->setBuddy(list);
  layout->addWidget(label);
  layout->addWidget(list, 1);
  return box;
}
} // namespace

// Checking an item in either list goes to ItemChanged, and changing any option rebuilds the
// statement. The lists stay empty until Db and Table are set and AddTables is called.
TSelect::TSelect(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("Select"), QStringLiteral("Query builder"));
  setWindowTitle(QStringLiteral("Select"));
  resize(900, 600);
  Tables = Named(new QListWidget(this), QStringLiteral("Tables"), QStringLiteral("Tables to join"));
  Fields = Named(new QListWidget(this), QStringLiteral("Fields"), QStringLiteral("Fields of the tables"));
  cbLimit = Named(new QCheckBox(QStringLiteral("limit rows: 500"), this), QStringLiteral("cbLimit"));
  cbLimit->setChecked(true);
  cbUseAlias = Named(new QCheckBox(QStringLiteral("use table aliases"), this), QStringLiteral("cbUseAlias"));
  cbUseAlias->setChecked(true);
  cbbJoin = Named(new QComboBox(this), QStringLiteral("cbbJoin"), QStringLiteral("Join kind"));
  cbbJoin->addItems({QStringLiteral("JOIN"), QStringLiteral("LEFT JOIN"), QStringLiteral("RIGHT JOIN")});
  SqlQuery = Named(new TsqlMemo2(this, false), QStringLiteral("SqlQuery"), QStringLiteral("Statement"));
  SqlQuery->setWrapMode(QsciScintilla::WrapWord);
  OKBtn = Named(new QPushButton(QStringLiteral("Open in new window"), this), QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("CancelBtn"));

  connect(Tables, &QListWidget::itemChanged, this, &TSelect::ItemChanged);
  connect(Fields, &QListWidget::itemChanged, this, &TSelect::ItemChanged);
  connect(cbLimit, &QCheckBox::clicked, this, &TSelect::BuildQuery);
  connect(cbUseAlias, &QCheckBox::clicked, this, &TSelect::BuildQuery);
  // activated fires only when the user picks an entry.
  connect(cbbJoin, &QComboBox::activated, this, &TSelect::BuildQuery);
  connect(OKBtn, &QPushButton::clicked, this, &TSelect::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* lists = new QHBoxLayout;
  lists->addWidget(Titled(QStringLiteral("Tables"), Tables, this), 1);
  lists->addWidget(Titled(QStringLiteral("Fields"), Fields, this), 1);
  auto* options = new QHBoxLayout;
  options->addWidget(cbLimit);
  options->addWidget(cbUseAlias);
  options->addWidget(cbbJoin);
  options->addStretch(1);
  auto* top = new QWidget(this);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addLayout(lists, 1);
  topLayout->addLayout(options);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("SelectSplitter"));
  splitter->addWidget(top);
  splitter->addWidget(SqlQuery);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
}

// Needs both Db and Table. Both lists get the same entries in the same order, so row i stands for
// the same entry in each; ItemChanged and ShowChecks rely on that.
void TSelect::AddTables() {
  if (Db == nullptr || Table == nullptr) return;
  builder_.AddTables(ReadSelectCatalog(*Db, Table->Name));
  // filling_ makes ItemChanged ignore the itemChanged signals that adding and flagging items can
  // emit.
  filling_ = true;
  Tables->clear();
  Fields->clear();
  for (const QString& entry : builder_.Entries()) {
    for (QListWidget* list : {Tables, Fields}) {
      auto* item = new QListWidgetItem(entry, list);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
  }
  filling_ = false;
  ShowChecks();
  BuildQuery();
}

// The item's row is its entry index. The builder decides the check states, which may change other
// entries too, and ShowChecks then copies all of them back to both lists.
void TSelect::ItemChanged(QListWidgetItem* item) {
  if (filling_) return;
  const int entry = item->listWidget()->row(item);
  const bool on = item->checkState() == Qt::Checked;
  if (item->listWidget() == Tables) {
    builder_.SetTableChecked(entry, on);
  } else {
    builder_.SetFieldChecked(entry, on);
  }
  ShowChecks();
  BuildQuery();
}

void TSelect::ShowChecks() {
  // Raised while the checks are set, so that these changes do not re-enter ItemChanged.
  filling_ = true;
  // Tables->count() bounds both lists, which AddTables fills to the same length.
  for (int i = 0; i < Tables->count(); ++i) {
    Tables->item(i)->setCheckState(builder_.TableChecked(i) ? Qt::Checked : Qt::Unchecked);
    Fields->item(i)->setCheckState(builder_.FieldChecked(i) ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  // The alias and join choices are shown only when the builder reports them as shown.
  const bool shown = builder_.JoinChoicesShown();
  cbUseAlias->setVisible(shown);
  cbbJoin->setVisible(shown);
}

void TSelect::BuildQuery() {
  // Until AddTables has filled entries there is nothing to build, and the editor is left as it is.
  if (Db == nullptr || builder_.Entries().isEmpty()) return;
  builder_.limit = cbLimit->isChecked();
  builder_.useAlias = cbUseAlias->isChecked();
  builder_.join = cbbJoin->currentText();
  SqlQuery->setText(builder_.BuildQuery(*Db));
}

void TSelect::OKBtnClick() {
  // The callback is optional; the dialog is accepted either way.
  if (openQueryText) openQueryText(SqlQuery->text());
  accept();
}
