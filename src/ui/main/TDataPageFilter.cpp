// SPDX-License-Identifier: GPL-3.0-or-later
// The "Data" page's filter: "execute" with the assistant's repair, "clear", the quick search
// and the filter history.
#include "ui/main/TDataPage.h"

#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "data/FilterRepair.h"
#include "data/FilterStatement.h"
#include "data/QuickSearch.h"
#include "data/ReadOnlyRun.h"
#include "foundation/Dialogs.h"
#include "foundation/sql/SqlErrors.h"
#include "foundation/sql/TSql.h"
#include "query/widgets/TsqlMemo2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <optional>

void TDataPage::showError(const QString& text) { DlgChyba(text); }

// Text that is not blank is tidied and written back into the editor only when tidying changed it,
// so the editor shows exactly what runs. Blank text goes to FilterExecuteSql as it is. `filter`
// keeps this text for the repair path.
QString TDataPage::filterStatement(QString& filter) {
  filter = sqlData_->text();
  if (!filter.trimmed().isEmpty()) {
    filter = FilterEditorText(filter);
    if (filter != sqlData_->text()) sqlData_->setText(filter);
  }
  return FilterExecuteSql(*db_, dataMaster_->TableName(), filter);
}

void TDataPage::loadFilter(const QString& statement) {
  // The "contains" box counts only while it is both shown on the page and checked.
  const TSearchKey search =
      FilterSearchKey(sqlData_->text(), edtSearchData_->text(), chkContains_->isVisibleTo(this) && chkContains_->isChecked());
  dataMaster_->AssigneDataToGrid(statement, search.key, std::nullopt, search.value);
}

// Does nothing without a connection and a table. After a successful load, or a load through a
// repaired condition, the detail grid follows the current master row. After a shown error, it
// returns before that step.
void TDataPage::btnExecuteClick() {
  if (db_ == nullptr || table_ == nullptr) return;
  const QString tableName = dataMaster_->TableName();
  QString filter;
  const QString statement = filterStatement(filter);
  try {
    loadFilter(statement);
  } catch (const ESqlError& error) {
    // Without a hook, or when the trimmed reply is empty, the original error is shown.
    const QString condition = filterRepair_ ? filterRepair_(tableName, statement, error.Message()).trimmed() : QString();
    if (condition.isEmpty()) {
      showError(error.Message());
      return;
    }
    // The editor text from before the failure is passed, so RepairedFilterText can build on it.
    loadRepaired(condition, filter);
  }
  DataGridClick();
}

// Returns "No table is open." without a connection or table. The detail grid is not refreshed
// here.
QString TDataPage::ExecuteQuietly(bool& cancelled) {
  cancelled = false;
  if (db_ == nullptr || table_ == nullptr) return QStringLiteral("No table is open.");
  QString filter;
  const QString statement = filterStatement(filter);
  try {
    loadFilter(statement);
  } catch (const ESqlCancelled& error) {
    cancelled = true;
    return error.Message();
  } catch (const ESqlError& error) {
    return error.Message();
  }
  return {};
}

// A condition that did not come from the user's typing: it is shown in the editor, and it
// runs only as one query, in a read-only session.
void TDataPage::loadRepaired(const QString& condition, const QString& oldFilter) {
  // The editor text is built from the old filter and the condition, while the statement is built
  // from the condition alone.
  sqlData_->setText(RepairedFilterText(oldFilter, condition));
  loadReadOnly(RepairedFilterSql(*db_, dataMaster_->TableName(), condition));
}

void TDataPage::loadReadOnly(const QString& statement) {
  // The grid loads inside RunReadOnly's callback, without the quick search.
  const TReadOnlyRunResult result = RunReadOnly(*db_, sql, statement, [&](ISqlRunner&) {
    dataMaster_->AssigneDataToGrid(statement, QString(), std::nullopt, QString());
  });
  // When the run gives both a refusal and an error, only the refusal is shown, in a single box.
  if (!result.refusal.isEmpty()) showError(result.refusal);
  else if (!result.error.isEmpty()) showError(result.error);
}

// Unlike SetFilterAndExecute, this runs even when the editor already holds the condition.
void TDataPage::SetOutsideFilterAndExecute(const QString& condition) {
  if (db_ == nullptr || table_ == nullptr) return;
  sqlData_->setText(condition);
  loadReadOnly(FilterExecuteSql(*db_, dataMaster_->TableName(), condition));
  DataGridClick();
}

void TDataPage::btnClearClick() {
  // While the flag is set, edtSearchDataChange returns at once, so clearing the search box writes
  // no quick-search filter into the editor.
  settingSearch_ = true;
  edtSearchData_->clear();
  sqlData_->clear();
  settingSearch_ = false;
  // The search boxes are hidden, so the next loadFilter does not count "contains".
  chkContains_->setVisible(false);
  chkNumbers_->setVisible(false);
  btnExecuteClick();
}

void TDataPage::SetFilterAndExecute(const QString& filter) {
  // An unchanged filter neither reloads the grid nor moves the detail.
  if (filter == sqlData_->text()) return;
  sqlData_->setText(filter);
  btnExecuteClick();
}

// Rewrites the filter editor from the search text and the two boxes, but runs nothing.
void TDataPage::edtSearchDataChange() {
  if (settingSearch_ || db_ == nullptr || table_ == nullptr) return;
  const QString text = edtSearchData_->text();
  const TQuickSearchBoxes boxes = QuickSearchBoxes(text);
  chkNumbers_->setVisible(boxes.numbersVisible);
  chkContains_->setVisible(boxes.containsVisible);
  const TColumnList* columns = dataMaster_->GetColumns();
  // Without a column list, the boxes are updated but the editor keeps its text.
  if (columns == nullptr) return;
  QString filter = QuickSearchFilter(*db_, table_->isView(), *columns, text, chkContains_->isChecked(), chkNumbers_->isChecked());
  // Line breaks are removed so the generated filter stays on one editor line.
  filter.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  sqlData_->setText(filter);
}

void TDataPage::SqlHistorySelect(int index) {
  // Index -1, as a combo gives when it is empty or has nothing chosen, is ignored.
  if (db_ == nullptr || table_ == nullptr || index < 0) return;
  const QString entry = sqlHistory_->itemText(index);
  sqlData_->setText(entry);
  try {
    // The statement is built directly from the quoted table name and the history entry, bypassing
    // FilterExecuteSql and the quick search.
    dataMaster_->AssigneDataToGrid(QStringLiteral("SELECT * FROM ") + dataMaster_->QuotedName() + QStringLiteral(" WHERE ") + entry,
                                   QString(), std::nullopt, QString());
  } catch (const ESqlError& error) {
    showError(error.Message());
  }
  DataGridClick();
}
