// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TDataPopupMenu.h"

#include "catalog/TDb.h"
#include "catalog/TFk.h"
#include "catalog/TTable.h"
#include "data/DataCommands.h"
#include "data/DataRowState.h"
#include "data/TData.h"
#include "data/widgets/TColumns.h"
#include "data/widgets/TFormatDialog.h"
#include "foundation/Dialogs.h"
#include "foundation/grid/TStringGrid.h"

#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <exception>

namespace {
// QIcon::fromTheme gives a null icon when the theme lacks the name, so the item then shows no
// icon.
QIcon themeIcon(const char* name) { return QIcon::fromTheme(QString::fromLatin1(name)); }

// Property name that marks foreign-key items of highlighted tables; paintEvent reads it.
const char* const kFavoriteProperty = "favoriteTable";

// The name of the controller's current grid column, or empty.
QString currentColumnName(TData& data) {
  const TColumnList* columns = data.GetColumns();
  const int col = data.dataGrid->Col();
  // Grid column 0 is the marker column, so grid column c maps to columns[c - 1]. A marker or
  // out-of-range column gives an empty name.
  if (columns == nullptr || col < 1 || col > static_cast<int>(columns->size())) return QString();
  return columns->at(static_cast<size_t>(col - 1))->name;
}

void reportFailure(const std::exception& error) { DlgChyba(QString::fromStdString(error.what())); }
}  // namespace

TDataPopupMenu::TDataPopupMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("DataPopupMenu"));
  // The items are built once here, and DataPopupMenu keeps this single menu for every grid.
  InitPopupMenu();
}

const QList<TDataPopupMenu::TAggregate>& TDataPopupMenu::Aggregates() {
  // Built on first call and kept. "?" is replaced by the column in Prepare's captions and in
  // RunAggregate, while count(*) has no "?" and stays as it is.
  static const QList<TAggregate> list = {
      {"sum(?)", "sum of all the values"},
      {"avg(?)", "average of column"},
      {"count(*)", "number of rows"},
      {"count(distinct ?)", "count of unique nonnull values"},
      {"max(?)", "the highest (maximum) of column"},
      {"min(?)", "the lowest (minimum) of column"},
  };
  return list;
}

void TDataPopupMenu::InitPopupMenu() {
  // clear() deletes the actions the menu owns, so the key items list is emptied too rather than
  // left pointing at deleted actions.
  clear();
  MenuItemFkList.clear();
  // Each command acts on current_, the controller of the last Prepare. If that controller is gone,
  // the QPointer is null and nothing runs.
  const auto command = [this](const char* name, const char* caption, const char* icon, TDataCommand cmd) {
    QAction* action = addAction(themeIcon(icon), QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, cmd] {
      if (current_) RunDataCommand(*current_, cmd);
    });
    return action;
  };
  MenuItemEdit = command("MenuItemEdit", "Edit (F2)", "document-edit", TDataCommand::Edit);
  MenuItemNull = command("MenuItemNull", "Set null (F8)", "edit-clear", TDataCommand::SetNull);
  MenuItemCopy = command("MenuItemCopy", "Copy value (Ctrl + C)", "edit-copy", TDataCommand::Copy);
  MenuItemWww = command("MenuItemWww", "Open a web page (F3)", "internet-web-browser", TDataCommand::OpenWww);
  MenuItemGoTo = command("MenuItemGoTo", "Go to column (Ctrl + G)", "go-jump", TDataCommand::GoToColumn);
  MenuItemDelete = command("MenuItemDelete", "Delete record (Ctrl + Del)", "edit-delete", TDataCommand::DeleteRow);
  MenuItemDeleteRows = command("MenuItemDeleteRows", "Delete records (Ctrl + Del)", "edit-delete", TDataCommand::DeleteRows);
  MenuItemInsert = command("MenuItemInsert", "Insert record (Ctrl + Ins)", "list-add", TDataCommand::Insert);
  MenuItemInsertAsCopy =
      command("MenuItemInsertAsCopy", "Insert record base on actual record (Ctrl + Shift + Ins)", "list-add", TDataCommand::InsertAsCopy);

  MenuItemColumns = addAction(themeIcon("view-list-details"), QStringLiteral("Columns"));
  MenuItemColumns->setObjectName(QStringLiteral("MenuItemColumns"));
  // viewChanged is sent only when the chooser reports an applied choice, so the views repaint only
  // then.
  connect(MenuItemColumns, &QAction::triggered, this, [this] {
    if (current_ && ChooseColumns(*current_)) emit viewChanged(current_);
  });
  MenuItemFormat = addAction(themeIcon("format-fill-color"), QStringLiteral("Conditional formatting"));
  MenuItemFormat->setObjectName(QStringLiteral("MenuItemFormat"));
  connect(MenuItemFormat, &QAction::triggered, this, [this] {
    if (current_ && EditFormats(*current_)) emit viewChanged(current_);
  });

  MenuItemAggregate = addMenu(themeIcon("accessories-calculator"), QStringLiteral("Aggregate functions"));
  MenuItemAggregate->setObjectName(QStringLiteral("MenuItemAggregate"));
  MenuItemAggregate->menuAction()->setObjectName(QStringLiteral("MenuItemAggregate"));
  for (const TAggregate& aggregate : Aggregates()) {
    const QString function = QString::fromLatin1(aggregate.function);
    // Captions start with ": " + description. Prepare puts the function, with the column in place
    // of "?", in front of that colon, so "sum(?)" on column price shows "sum(price): sum of all
    // the values".
    QAction* action = MenuItemAggregate->addAction(QStringLiteral(": ") + QString::fromLatin1(aggregate.description));
    action->setStatusTip(function);  // the hint holds the function
    action->setObjectName(QStringLiteral("MenuItemAggregateFnc"));
    connect(action, &QAction::triggered, this, [this, function] {
      if (current_) RunAggregate(*current_, function);
    });
    // After the loop this holds the last aggregate item, which is "min(?)".
    MenuItemAggregateFnc = action;
  }

  MenuItemExport = addMenu(themeIcon("document-export"), kExportDataSubmenu);
  MenuItemExport->setObjectName(QStringLiteral("MenuItemExport"));
  MenuItemExport->menuAction()->setObjectName(QStringLiteral("MenuItemExport"));
  MenuItemExport->menuAction()->setVisible(false);  // until Prepare finds a command and a table
  for (const TSchemaMenuItem& item : ExportDataItems()) {
    QAction* action = MenuItemExport->addAction(item.caption);
    // The schema item is stored as an int in the action's data, and PrepareExport reads it back.
    action->setData(static_cast<int>(item.item));
    const TSchemaItem chosen = item.item;
    connect(action, &QAction::triggered, this, [this, chosen] {
      if (current_ && exportHook_) exportHook_(*current_, chosen);
    });
  }
}

void TDataPopupMenu::PrepareExport(TData& data) {
  const TTable* table =
      exportHook_ && data.DB != nullptr && !data.TableName().isEmpty() ? data.DB->GetTableByName(data.TableName()) : nullptr;
  MenuItemExport->menuAction()->setVisible(table != nullptr && table->isTable());
  if (table == nullptr || !table->isTable()) return;
  TSchemaMenuContext context;
  try {
    FillExportRules(*data.DB, table->Name, context);
  } catch (const std::exception& error) {
    // A failure while reading the rules is shown, and the items are then shown or hidden from the
    // context as far as it was filled.
    reportFailure(error);
  }
  for (QAction* action : MenuItemExport->actions())
    action->setVisible(SchemaItemShown(static_cast<TSchemaItem>(action->data().toInt()), context, true));
}

void TDataPopupMenu::Prepare(TData& data) {
  // current_ is set first, so every command chosen from this popup acts on this controller.
  current_ = &data;
  TStringGrid& grid = *data.dataGrid;
  const bool editable = IsEditableRow(data);
  MenuItemCopy->setEnabled(editable);
  MenuItemEdit->setEnabled(editable);
  // The two delete items are mutually exclusive: "Delete records" shows for a selection, and
  // "Delete record" shows only without one and on an editable row.
  const bool several = existsSelect(data);
  MenuItemDeleteRows->setVisible(several);
  MenuItemDelete->setVisible(!several && editable);
  const QString start = grid.Cell(grid.Col(), grid.CurrentRow()).left(4).toLower();
  MenuItemWww->setVisible(start == QLatin1String("www.") || start == QLatin1String("http"));

  const QString column = currentColumnName(data);
  MenuItemAggregate->setEnabled(data.CanAggregate());  // a call or a batch has no rows to wrap
  for (QAction* action : MenuItemAggregate->actions()) {
    const QString caption = action->text();
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    // Each caption is rebuilt from the function kept in the status tip plus everything from the
    // colon onward, so repeated Prepares do not pile up. For example, "sum(a): …" becomes "sum(b):
    // …" for column b, and an empty column gives "sum(): …".
    action->setText(QString(action->statusTip()).replace(QLatin1Char('?'), column) + caption.mid(colon < 0 ? caption.size() : colon));
  }

  PrepareExport(data);

  for (QAction* action : MenuItemFkList) {
    removeAction(action);
    // Last popup's key items are taken out of the menu, and deleteLater frees them once control is
    // back in the event loop.
    action->deleteLater();
  }
  MenuItemFkList.clear();
  // Key items are offered only when the grid has a navigation handler, a database, a current
  // column and a table name.
  if (!data.fkNavigate || data.DB == nullptr || column.isEmpty() || data.TableName().isEmpty()) return;
  TDb& db = *data.DB;
  // A key's table counts as a favourite when its catalog entry has highlighting set.
  const auto favorite = [&db](const QString& tableName) {
    const TTable* t = db.GetTableByName(tableName);
    return t != nullptr && t->highlighting;
  };
  try {
    // Outgoing keys that contain the column name their referenced table, and incoming keys that
    // reference it name the referring table. Both captions end in " (constraint)".
    for (const TFk* fk : db.GetFksFrom(data.TableName()))
      if (fk->ContainsColumn(column))
        addFkItem(QStringLiteral(": ") + fk->referencedTable + QStringLiteral(" (") + fk->constraint + QLatin1Char(')'),
                  favorite(fk->referencedTable));
    if (const TFkList* incoming = db.GetFks(data.TableName()))
      for (const auto& fk : *incoming)
        if (fk->ContainsReferencedColumn(column))
          addFkItem(QStringLiteral(": ") + fk->table + QStringLiteral(" (") + fk->constraint + QLatin1Char(')'), favorite(fk->table));
  } catch (const std::exception& error) {
    reportFailure(error);
  }
}

void TDataPopupMenu::addFkItem(const QString& caption, bool favorite) {
  QAction* action = addAction(caption);
  action->setObjectName(QStringLiteral("MenuItemFk"));
  action->setProperty(kFavoriteProperty, favorite);
  connect(action, &QAction::triggered, this, [this, action] {
    if (!current_ || !current_->fkNavigate) return;
    const QString text = action->text();
    // The constraint is taken between the last " (" and the last ")". For example, ": orders
    // (fk_cust)" yields "fk_cust", and any '&' is stripped before the name goes to fkNavigate.
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return;
    QString constraint = text.mid(open + 2, close - open - 2);
    constraint.remove(QLatin1Char('&'));
    current_->fkNavigate(constraint);
  });
  MenuItemFkList.append(action);
}

void TDataPopupMenu::paintEvent(QPaintEvent* event) {
  // The style paints the whole menu first, and favourite key items are then painted again on top.
  QMenu::paintEvent(event);
  // Items of highlighted tables: the favourites colour behind them, white on blue when active.
  QPainter painter(this);
  for (QAction* action : std::as_const(MenuItemFkList)) {
    if (!action->property(kFavoriteProperty).toBool() || !action->isVisible()) continue;
    QStyleOptionMenuItem option;
    initStyleOption(&option, action);
    option.rect = actionGeometry(action);
    // Items outside the region being repainted are skipped.
    if (!event->rect().intersects(option.rect)) continue;
    // The active favourite is drawn white on blue, while the others get the CL_FAVORITES
    // background behind the style's item drawing.
    if ((option.state & QStyle::State_Selected) != 0) {
      option.palette.setColor(QPalette::Highlight, QColor(Qt::blue));
      option.palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    } else {
      painter.fillRect(option.rect, CL_FAVORITES);
      option.palette.setColor(QPalette::Window, CL_FAVORITES);
      option.palette.setColor(QPalette::Button, CL_FAVORITES);
    }
    style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
  }
}

void TDataPopupMenu::PopupFor(TData& data, const QPoint& globalPos) {
  Prepare(data);
  // popup() returns at once, so the chosen command runs later against current_.
  popup(globalPos);
}

void TDataPopupMenu::RunAggregate(TData& data, const QString& function) {
  const QString column = currentColumnName(data);
  if (column.isEmpty() || data.DB == nullptr) return;
  try {
    QString statement;
    // Every "?" is replaced by the column as the database's fCol gives it. GetAggregate fills in
    // the statement it ran, and the message shows the statement, a blank line and then the value.
    const QString value = data.GetAggregate(QString(function).replace(QLatin1Char('?'), data.DB->fCol(column)), &statement);
    DlgSprava(statement + QStringLiteral("\n\n") + value);
  } catch (const std::exception& error) {
    reportFailure(error);
  }
}

bool TDataPopupMenu::ChooseColumns(TData& data) { return Columns().Choose(data); }

bool TDataPopupMenu::EditFormats(TData& data) {
  // Editing formats needs both the controller's table and its database, and the names of all
  // columns are passed in grid order.
  if (data.table == nullptr || data.DB == nullptr) return false;
  QStringList names;
  if (const TColumnList* columns = data.GetColumns())
    for (const auto& column : *columns) names.append(column->name);
  TFormatDialog dialog;
  return dialog.Edit(*data.table, names, data.DB->id);
}

TDataPopupMenu& DataPopupMenu() {
  // The menu is created once, without a parent, and kept for the whole run, so current_ moves to
  // whichever controller was prepared last.
  static TDataPopupMenu* menu = new TDataPopupMenu;  // shared by every data grid for the whole run
  return *menu;
}
