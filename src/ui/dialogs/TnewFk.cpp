// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TnewFk.h"

#include "catalog/TDb.h"
#include "catalog/schema/FakeKeyWrite.h"
#include "catalog/schema/FkPairGrid.h"
#include "catalog/schema/ForeignKeySql.h"
#include "catalog/schema/SchemaRandom.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/Platform.h"
#include "query/TrunSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The bound passed to SchemaRandom() for the statement built in OKBtnClick().
constexpr int kFkRandomBound = 9999;  // 0 … 9998
} // namespace

TnewFk::TnewFk(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("newFk"));
  setWindowTitle(QStringLiteral("Create new constraint"));
  auto* layout = new QVBoxLayout(this);
  lblTable = new QLabel(this);
  lblTable->setObjectName(QStringLiteral("lblTable"));
  QFont bold = lblTable->font();
  bold.setBold(true);
  lblTable->setFont(bold);
  layout->addWidget(lblTable);
  auto* form = new QFormLayout;
  refTables = new QComboBox(this);
  refTables->setObjectName(QStringLiteral("refTables"));
  refTables->setAccessibleName(QStringLiteral("Reference table"));
  form->addRow(QStringLiteral("Reference table:"), refTables);
  layout->addLayout(form);

  onDeletePanel = new QWidget(this);
  onDeletePanel->setObjectName(QStringLiteral("pnlOnDelete"));
  auto* row = new QHBoxLayout(onDeletePanel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(QStringLiteral("On delete:"), onDeletePanel));
  onDelete = new QComboBox(onDeletePanel);
  onDelete->setObjectName(QStringLiteral("onDelete"));
  onDelete->setAccessibleName(QStringLiteral("On delete"));
  onDelete->addItems(OnDeleteChoices());
  row->addWidget(onDelete, 1);
  auto* options = new QHBoxLayout;
  options->addWidget(onDeletePanel, 1);
  btnFakeInfo = new QToolButton(this);
  btnFakeInfo->setObjectName(QStringLiteral("btnFakeInfo"));
  btnFakeInfo->setText(QStringLiteral("?"));
  btnFakeInfo->setAccessibleName(QStringLiteral("About fake constraints"));
  options->addWidget(btnFakeInfo);
  cbFake = new QCheckBox(QStringLiteral("fake constraint"), this);
  cbFake->setObjectName(QStringLiteral("cbFake"));
  options->addWidget(cbFake);
  layout->addLayout(options);

  grid = new TStringGridView(nullptr, this);
  grid->SetName(QStringLiteral("grid"), QStringLiteral("Column pairs"));
  // The header row and column keep the view's own drawing because the hook returns false for them.
  // Data cells are painted here, odd rows light blue and even rows white, with the text at the top
  // left inside a 2-pixel inset.
  grid->SetDrawCellHook([this](QPainter& painter, const QRect& rect, int col, int row, const TCellDrawState&) {
    if (row < 1 || col < 1) return false;
    painter.fillRect(rect, row % 2 == 1 ? QColor(0x99, 0xD1, 0xFF) : QColor(Qt::white));
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, Cells().Cell(col, row));
    return true;
  });
  layout->addWidget(grid, 1);
  // The editor is a child of the viewport, so CellRect() coordinates place it over a cell
  // directly. It stays hidden until SelectCell() moves it there, and the event filter turns Up and
  // Down into row moves.
  ComboBox1 = new QComboBox(grid->viewport());
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setAccessibleName(QStringLiteral("Column"));
  ComboBox1->hide();
  ComboBox1->installEventFilter(this);
  cbAutoCreate = new QCheckBox(QStringLiteral("auto create new columns"), this);
  cbAutoCreate->setObjectName(QStringLiteral("cbAutoCreate"));
  // Only shows the mode: Show() sets it, and the user cannot toggle it.
  cbAutoCreate->setEnabled(false);
  layout->addWidget(cbAutoCreate);

  auto* buttons = new QDialogButtonBox(this);
  btnRunIt = buttons->addButton(QStringLiteral("Run it"), QDialogButtonBox::AcceptRole);
  btnRunIt->setObjectName(QStringLiteral("btnRunIt"));
  btnRunIt->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);

  // Run it goes to OKBtnClick() instead of accept(), so an incomplete choice can keep the dialog
  // open.
  connect(buttons, &QDialogButtonBox::accepted, this, &TnewFk::OKBtnClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(refTables, &QComboBox::activated, this, [this] { refTablesChange(); });
  connect(cbFake, &QCheckBox::clicked, this, &TnewFk::cbFakeClick);
  connect(btnFakeInfo, &QToolButton::clicked, this, [] { DlgSprava(QStringLiteral("Fake constraint is not stored in the database. It's on the fly.")); });
  connect(ComboBox1, &QComboBox::activated, this, &TnewFk::ChooseInEditor);
  connect(grid, &TStringGridView::cellClicked, this, &TnewFk::OpenCellEditor);
  resize(520, 420);
}

TnewFk::~TnewFk() = default;

TStringGrid& TnewFk::Cells() const { return *grid->Grid(); }

// Must run before Show(), because it sets the database, the table and the columns that the editor
// offers. With exactly one reference choice that choice is preselected; otherwise nothing is, and
// the user must pick one.
void TnewFk::Prepare(TDb& db, const QString& table, const QStringList& columns, const QStringList& refChoices, bool fake, bool fakeEnabled) {
  db_ = &db;
  table_ = table;
  lblTable->setText(table);
  Colulms = columns;
  refTables->clear();
  refTables->addItems(refChoices);
  refTables->setCurrentIndex(refChoices.size() == 1 ? 0 : -1);
  cbFake->setChecked(fake);
  cbFake->setEnabled(fakeEnabled);
}

bool TnewFk::ShowWithoutAutoCreate() { return Show(false); }

bool TnewFk::ShowWithAutoCreate() { return Show(true); }

// Returns changed_, which only OKBtnClick() sets, rather than the dialog's result; Cancel
// therefore gives false.
bool TnewFk::Show(bool autoCreate) {
  changed_ = false;
  cbAutoCreate->setChecked(autoCreate);
  cbAutoCreate->setVisible(autoCreate);
  ResetPairGrid(Cells(), table_, refTables->currentText());
  Cells().SetColWidth(kPairColumnCol, 200);
  Cells().SetColWidth(kPairRefCol, 200);
  // In auto-create mode the grid stays hidden until a reference table is chosen, and
  // refTablesChange() shows it once one is.
  grid->setVisible(!autoCreate || refTables->currentIndex() >= 0);
  refTablesChange();
  cbFakeClick();
  onDelete->setCurrentIndex(0);
  btnRunIt->setEnabled(true);
  // The dialog is not shown yet: the grid counts as shown unless it was hidden itself.
  if (!grid->isHidden()) {
    Cells().SetCurrent(kPairColumnCol, 1);
    SelectCell(kPairColumnCol, 1);
  } else {
    ComboBox1->hide();
  }
  Platform().dialogs().execModal(this);
  return changed_;
}

// On delete applies only to real constraints, so its panel hides while fake is checked.
void TnewFk::cbFakeClick() { onDeletePanel->setVisible(!cbFake->isChecked()); }

// The reference columns are reloaded for the chosen table. They stay empty without a database,
// without a table name, or when the table has no column list.
void TnewFk::refTablesChange() {
  const QString ref = refTables->currentText();
  ColulmsRef.clear();
  if (db_ && !ref.isEmpty())
    if (const TColumnList* columns = db_->GetColumns(ref))
      for (const auto& column : *columns) ColulmsRef << column->name;
  SetPairGridRefTable(Cells(), ref);
  // The first choice of a reference table reveals a hidden grid and opens the editor on the first
  // pair. Otherwise, an editor on the reference column is reopened so that its list holds the new
  // table's columns.
  if (!ref.isEmpty() && grid->isHidden()) {
    grid->show();
    Cells().SetCurrent(kPairColumnCol, 1);
    SelectCell(kPairColumnCol, 1);
  } else if (Cells().Col() == kPairRefCol) {
    SelectCell(kPairRefCol, Cells().CurrentRow());
  }
  GenerateGridColumns();
}

void TnewFk::GenerateGridColumns() {
  // In auto-create mode the grid cannot be edited, and its pairs are filled in only when the
  // reference table exists in the database.
  grid->setEnabled(!cbAutoCreate->isChecked());
  if (cbAutoCreate->isChecked() && db_ && db_->GetTableByName(refTables->currentText())) FillAutoCreatePairs(Cells(), *db_, refTables->currentText());
  grid->viewport()->update();
}

// Hides the editor first, then shows it only on a data row (1 to RowCount()-1) of one of the two
// pair columns, with the grid visible and a non-empty cell rectangle. Row 0, for example, leaves
// it hidden.
void TnewFk::SelectCell(int col, int row) {
  ComboBox1->hide();
  if (row < 1 || row >= Cells().RowCount() || (col != kPairColumnCol && col != kPairRefCol) || grid->isHidden()) return;
  Cells().SetCurrent(col, row);
  const QRect rect = grid->CellRect(col, row);
  if (rect.isEmpty()) return;
  ComboBox1->setGeometry(rect.adjusted(0, 0, 1, 1));
  ComboBox1->clear();
  // The blank first item lets a cell be cleared. Cell text that is not in the list finds -1, which
  // qMax turns into that blank item.
  ComboBox1->addItem(QString());
  ComboBox1->addItems(col == kPairColumnCol ? Colulms : ColulmsRef);
  ComboBox1->setCurrentIndex(qMax(0, ComboBox1->findText(Cells().Cell(col, row), Qt::MatchExactly)));
  ComboBox1->show();
  ComboBox1->setFocus();
}

void TnewFk::OpenCellEditor(int col, int row) {
  SelectCell(col, row);
  // A click both places the editor and opens its list; if SelectCell() left the editor hidden,
  // nothing opens.
  if (ComboBox1->isVisible()) ComboBox1->showPopup();
}

void TnewFk::ChooseInEditor(int index) {
  const int col = Cells().Col();
  const int row = Cells().CurrentRow();
  // Index 0, the blank item, and -1 both write an empty string into the current cell.
  ChoosePairCell(Cells(), col, row, index <= 0 ? QString() : ComboBox1->itemText(index));
  grid->viewport()->update();
}

void TnewFk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The grid's cells have their places after the layout has run.
  QTimer::singleShot(0, this, [this] {
    if (grid->isVisible()) SelectCell(Cells().Col(), Cells().CurrentRow());
  });
}

bool TnewFk::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Up and Down move the editor to the row above or below. They are swallowed even at the first
    // or last row, so the combo box never changes its item with them.
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      const int row = Cells().CurrentRow() + (key == Qt::Key_Down ? 1 : -1);
      if (row >= 1 && row < Cells().RowCount()) SelectCell(Cells().Col(), row);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TnewFk::OKBtnClick() {
  // Without Prepare() there is no database, and the click does nothing.
  if (!db_) return;
  const QString ref = refTables->currentText();
  // A missing reference table or a problem reported by PairsOf() shows a message and keeps the
  // dialog open.
  DropTrailingEmptyPairs(Cells());
  const TPairRows rows = PairsOf(Cells());
  if (ref.isEmpty() || !rows.problem.isEmpty()) {
    DlgSprava(ref.isEmpty() ? QStringLiteral("Please choose the reference table.") : rows.problem);
    return;  // the dialog stays open
  }
  // A fake constraint is written without a statement. A failure is shown, the dialog closes either
  // way, and changed_ is true only on success.
  if (cbFake->isChecked()) {
    try {
      WriteFakeFk(*db_, table_, ref, rows.pairs);
      changed_ = true;
    } catch (const ESqlError& e) {
      DlgChyba(e.Message());
    }
    accept();
    return;
  }
  QString prefix;
  if (cbAutoCreate->isChecked()) {
    const std::optional<QString> created = SqlAutoCreateColumns(*db_, table_, ref, rows.pairs);
    // With auto-create, a failed column build keeps the dialog open; otherwise its text goes
    // before the constraint statement.
    if (!created) {
      DlgSprava(QStringLiteral("A referenced column is not a column of ") + ref + QLatin1Char('.'));
      return;
    }
    prefix = *created;
  }
  const QString statement = prefix + SqlCreateFk(*db_, table_, ref, rows.pairs, onDelete->currentText(), SchemaRandom(kFkRandomBound));
  // changed_ takes the answer of the statement's question box, and the dialog closes whatever that
  // answer is.
  changed_ = TrunSql::showQuestion(QStringLiteral("Create new constraint"), statement, nullptr, QString(), db_);
  accept();
}
