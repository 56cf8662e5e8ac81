// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TTextSearchDialog.h"

#include "platform/widgets/SpokenNames.h"
#include "query/SearchHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>


// The first row holds the label, the text, clear, both find buttons, the options widget and close;
// the second row stays empty until FitWidth moves the options there. The bar starts hidden.
TTextSearchDialog::TTextSearchDialog(QWidget* parent) : QFrame(parent) {
  Named(this, QStringLiteral("searchPanel"), QStringLiteral("Search text"));
  setFrameShape(QFrame::StyledPanel);
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(4, 2, 4, 2);
  rows->setSpacing(2);
  firstRow = new QHBoxLayout;
  secondRow = new QHBoxLayout;
  rows->addLayout(firstRow);
  rows->addLayout(secondRow);
  options = new QWidget(this);
  auto* optionsRow = new QHBoxLayout(options);
  optionsRow->setContentsMargins(0, 0, 0, 0);

  // The buddy lets Alt+S put the focus into the search text.
  auto* label = Named(new QLabel(QStringLiteral("&Search for:"), this), QStringLiteral("lblSearchText"));
  cbSearchText = Named(new QComboBox(this), QStringLiteral("cbSearchText"));
  cbSearchText->setEditable(true);
  // NoInsert stops the combo from adding entries itself, so the history changes only through
  // RememberSearchText and SetSearchTextHistory.
  cbSearchText->setInsertPolicy(QComboBox::NoInsert);
  cbSearchText->setMinimumContentsLength(12);
  cbSearchText->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  label->setBuddy(cbSearchText);
  btnClearSearch = Named(new QToolButton(this), QStringLiteral("btnClearSearch"));
  btnClearSearch->setText(QStringLiteral("\u00d7"));
  btnClearSearch->setToolTip(QStringLiteral("Clear"));
  btnFindNext = Named(new QPushButton(QStringLiteral("Find next (F3)"), this), QStringLiteral("btnFindNext"));
  btnFindPrevious = Named(new QPushButton(QStringLiteral("Find previous (SHIFT + F3)"), this),
                          QStringLiteral("btnFindPrevious"));
  cbSearchWholeWords = Named(new QCheckBox(QStringLiteral("&Whole words only"), options),
                             QStringLiteral("cbSearchWholeWords"));
  cbSearchCaseSensitive = Named(new QCheckBox(QStringLiteral("C&ase sensitivity"), options),
                                QStringLiteral("cbSearchCaseSensitive"));
  cbSearchWrapAround = Named(new QCheckBox(QStringLiteral("Wrap around"), options),
                             QStringLiteral("cbSearchWrapAround"));
  // Wrap around starts on, and the hidden direction starts forward.
  cbSearchWrapAround->setChecked(true);
  btnCloseSearch = Named(new QToolButton(this), QStringLiteral("btnCloseSearch"));
  btnCloseSearch->setText(QStringLiteral("x"));

  // Options the bar keeps but does not show.
  auto* direction = Named(new QGroupBox(QStringLiteral("Direction"), this), QStringLiteral("rgSearchDirection"));
  // The direction group and the three check boxes below are hidden, but the getters and setters
  // still read and write them, so an owner can keep these options even though the bar never shows
  // them.
  auto* directionLayout = new QVBoxLayout(direction);
  rbForward = Named(new QRadioButton(QStringLiteral("&Forward"), direction), QStringLiteral("rbForward"));
  rbBackward = Named(new QRadioButton(QStringLiteral("&Backward"), direction), QStringLiteral("rbBackward"));
  rbForward->setChecked(true);
  directionLayout->addWidget(rbForward);
  directionLayout->addWidget(rbBackward);
  direction->hide();
  cbSearchFromCursor = Named(new QCheckBox(QStringLiteral("Search from &caret"), this),
                             QStringLiteral("cbSearchFromCursor"));
  cbSearchSelectedOnly = Named(new QCheckBox(QStringLiteral("&Selected text only"), this),
                               QStringLiteral("cbSearchSelectedOnly"));
  cbRegularExpression = Named(new QCheckBox(QStringLiteral("&Regular expression"), this),
                              QStringLiteral("cbRegularExpression"));
  cbSearchFromCursor->hide();
  cbSearchSelectedOnly->hide();
  cbRegularExpression->hide();

  optionsRow->addWidget(cbSearchWholeWords);
  optionsRow->addWidget(cbSearchCaseSensitive);
  optionsRow->addWidget(cbSearchWrapAround);
  optionsRow->addStretch();
  firstRow->addWidget(label);
  firstRow->addWidget(cbSearchText, 1);
  firstRow->addWidget(btnClearSearch);
  firstRow->addWidget(btnFindNext);
  firstRow->addWidget(btnFindPrevious);
  firstRow->addWidget(options);
  firstRow->addStretch();
  firstRow->addWidget(btnCloseSearch);

  // The filter on the combo's line edit sees Esc, Enter and F3 before the combo does, and sees
  // focus leaving the text.
  cbSearchText->lineEdit()->installEventFilter(this);
  // Typing, SetSearchText and the clear button all pass through here, so each text change updates
  // the clear button and emits searchChanged.
  connect(cbSearchText, &QComboBox::editTextChanged, this, [this] {
    UpdateClearButton();
    emit searchChanged();
  });
  connect(btnClearSearch, &QToolButton::clicked, this, [this] { SetSearchText(QString()); });
  connect(btnFindNext, &QPushButton::clicked, this, &TTextSearchDialog::findNext);
  connect(btnFindPrevious, &QPushButton::clicked, this, &TTextSearchDialog::findPrevious);
  // Wrap around is not connected and emits nothing.
  connect(cbSearchWholeWords, &QCheckBox::toggled, this, &TTextSearchDialog::searchChanged);
  connect(cbSearchCaseSensitive, &QCheckBox::toggled, this, &TTextSearchDialog::searchChanged);
  connect(btnCloseSearch, &QToolButton::clicked, this, &TTextSearchDialog::Close);
  // The text starts empty, so the clear button starts hidden.
  UpdateClearButton();
  hide();
}

QString TTextSearchDialog::GetSearchText() const { return cbSearchText->currentText(); }

void TTextSearchDialog::SetSearchText(const QString& text) { cbSearchText->setEditText(text); }

// The items are read from the combo in order and SearchHistoryText formats them.
QString TTextSearchDialog::GetSearchTextHistory() const {
  QStringList items;
  for (int i = 0; i < cbSearchText->count(); ++i) items << cbSearchText->itemText(i);
  return SearchHistoryText(items);
}

// The edit text is saved because clear() and addItems() replace it; the signal blocker keeps the
// rebuild, including the restore of the text, from emitting searchChanged.
void TTextSearchDialog::SetSearchTextHistory(const QString& history) {
  const QString text = GetSearchText();
  const QSignalBlocker blocker(cbSearchText);
  cbSearchText->clear();
  cbSearchText->addItems(SearchHistoryItems(history));
  cbSearchText->setEditText(text);
}

// The list is rebuilt only when SearchHistoryAdd changed it, e.g. not for empty text or text
// already first. It is joined by CR LF so that SetSearchTextHistory splits it back into the same
// items.
void TTextSearchDialog::RememberSearchText() {
  QStringList items;
  for (int i = 0; i < cbSearchText->count(); ++i) items << cbSearchText->itemText(i);
  const QStringList updated = SearchHistoryAdd(items, GetSearchText());
  if (updated != items) SetSearchTextHistory(updated.join(QLatin1String("\r\n")));
}

bool TTextSearchDialog::GetSearchBackwards() const { return rbBackward->isChecked(); }
// The radio buttons share one group, so checking one unchecks the other; false checks Forward.
void TTextSearchDialog::SetSearchBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool TTextSearchDialog::GetSearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::SetSearchCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool TTextSearchDialog::GetSearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::SetSearchFromCursor(bool value) { cbSearchFromCursor->setChecked(value); }
bool TTextSearchDialog::GetSearchInSelection() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::SetSearchInSelection(bool value) { cbSearchSelectedOnly->setChecked(value); }
bool TTextSearchDialog::GetSearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::SetSearchWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool TTextSearchDialog::GetSearchRegularExpression() const { return cbRegularExpression->isChecked(); }
void TTextSearchDialog::SetSearchRegularExpression(bool value) { cbRegularExpression->setChecked(value); }
bool TTextSearchDialog::GetSearchWrapAround() const { return cbSearchWrapAround->isChecked(); }
void TTextSearchDialog::SetSearchWrapAround(bool value) { cbSearchWrapAround->setChecked(value); }

// Selecting the whole text lets new typing replace the previous search.
void TTextSearchDialog::FocusSearchText() {
  cbSearchText->setFocus();
  cbSearchText->lineEdit()->selectAll();
}

// Focus leaving the text stores it in the history but is not consumed. Esc closes the bar, and
// Enter, Return and F3 store the text and then search, with Shift choosing findPrevious; returning
// true keeps the combo from also acting on these keys. Everything else goes to QFrame.
bool TTextSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbSearchText->lineEdit()) {
    if (event->type() == QEvent::FocusOut) RememberSearchText();
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool shift = key->modifiers() & Qt::ShiftModifier;
      switch (key->key()) {
      case Qt::Key_Escape:
        Close();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_F3:
        RememberSearchText();
        if (shift) emit findPrevious();
        else emit findNext();
        return true;
      default:
        break;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

// The text is stored and the bar hidden before closed is emitted, so the owner already sees the
// bar hidden.
void TTextSearchDialog::Close() {
  RememberSearchText();
  hide();
  emit closed();
}

// The one-row width is the first row's size hint, plus the options' hint and one spacing when the
// options sit in the second row, plus the margins and the frame on both sides. E.g. row 600,
// margins 4 + 4, frame 1 → 610, so one row for any width of 610 or more. Nothing moves when the
// arrangement already matches. Moving back, the options go right after Find previous, ahead of the
// stretch and close. The invalidate lets the owner's following sizeHint() read the new
// arrangement.
void TTextSearchDialog::FitWidth(int width) {
  const bool inFirstRow = firstRow->indexOf(options) >= 0;
  int oneRow = firstRow->sizeHint().width();
  if (!inFirstRow) oneRow += options->sizeHint().width() + firstRow->spacing();
  const QMargins margins = layout()->contentsMargins();
  const bool fits = oneRow + margins.left() + margins.right() + 2 * frameWidth() <= width;
  if (fits == inFirstRow) return;
  if (fits) {
    secondRow->removeWidget(options);
    firstRow->insertWidget(firstRow->indexOf(btnFindPrevious) + 1, options);
  } else {
    firstRow->removeWidget(options);
    secondRow->addWidget(options);
  }
  layout()->invalidate();
}

// The clear button shows only while there is text to clear.
void TTextSearchDialog::UpdateClearButton() { btnClearSearch->setVisible(!GetSearchText().isEmpty()); }
