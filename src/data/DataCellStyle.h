// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the data grid draws its cells: the fill, text colour, alignment and shown text of a
// data cell, the colour and key icons of a header cell, and the colour of a row marker from
// the table's formatting rules. Plain values; the view paints them.
#include "catalog/TColumn.h"

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TFormatBase;
class TStringGrid;

// What the drawing knows about one data cell (column >= 1, row >= 1).
struct TDataCellInput {
  QString text;                     // the cell text (its first line is enough), or nullV
  bool isNull = false;              // the cell holds nullV
  bool selected = false;            // inside the selection
  bool selectionTopRow = false;     // in the row of the selection's top
  bool sameValueAsCurrent = false;  // current column, another row, same text as the current cell
  bool numeric = false;
  bool date = false;
  bool hasFkDisplayFields = false;  // the column shows display fields of referenced rows
  bool matchesSearch = false;       // compareWithQuery holds for the cell
};

struct TDataCellStyle {
  QColor fill;
  QColor textColor;
  bool alignRight = false;
  bool silverBackground = false;  // the text is drawn on silver (a search hit)
  QString displayText;
};

inline const QColor kSelectedCellColor{153, 209, 255};
inline const QColor kNullCellColor{244, 244, 244};
inline const QColor kColumnSetCornerColor{255, 255, 0};

// The look of a data cell. `window` is the fill of a cell nothing else colours.
TDataCellStyle DataCellStyle(const TDataCellInput& cell, const QColor& window = QColor(Qt::white));

// The shown part of a cell's text: up to its first line break and at most maxChars
// characters, read without converting the rest (a cell may hold megabytes).
QString CellDisplayPrefix(std::string_view utf8, int maxChars);

// A whole integer above 999 written with blanks between digit groups ("12345" -> "12 345");
// any other text unchanged.
QString GroupedInteger(const QString& text);

// --- Header cells ---
// The small pictures of header and schema cells: a primary key, a key to another table, a
// key from another table, an index of each kind, the marks of a column's place in an index of
// several columns, and a description.
enum class THeaderIcon {
  PrimaryKey,
  References,
  Referenced,
  IndexPrimary,
  IndexUnique,
  Index,
  IndexFirstColumn,
  IndexLaterColumn,
  Comment
};

struct THeaderIconPlace {
  THeaderIcon icon;
  int x;      // left edge, in the cell's coordinates
  int y = 0;  // drop below the cell's middle
  bool operator==(const THeaderIconPlace&) const = default;
};

struct THeaderCellInput {
  int cellLeft = 0;
  int textWidth = 0;  // drawn width of the header text
  bool numeric = false;
  bool sorted = false;
  bool primary = false;
  bool references = false;  // the column is in one of the table's own keys
  bool referenced = false;  // a key of another table points at the column
};

struct THeaderCellStyle {
  bool highlight = false;  // drawn in the highlight colour (the column is sorted)
  bool alignRight = false;
  QList<THeaderIconPlace> icons;
};

inline constexpr int kCellTextInset = 2;
THeaderCellStyle HeaderCellStyle(const THeaderCellInput& header);

// --- Row markers ---
// The colour of the first formatting rule, in list order, whose column exists and which holds
// for the row's value in that column (grid column i shows columns[i - 1]). Nothing when no
// rule holds or the first that holds has no readable colour.
std::optional<QColor> RowMarkerColor(const std::vector<std::unique_ptr<TFormatBase>>& formatList, const TColumnList& columns,
                                     const TStringGrid& grid, int row);
