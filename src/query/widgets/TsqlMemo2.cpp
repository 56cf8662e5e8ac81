// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TsqlMemo2.h"

#include "foundation/Dialogs.h"
#include "platform/Platform.h"
#include "query/SearchHistory.h"
#include "query/SqlEditorText.h"
#include "query/widgets/TSqlHighlighter.h"
#include "query/widgets/TTextSearchDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Marker number for the background of the lines that hold the searched text; the constructor
// defines it, and UpdateSearchLines removes all of these markers and adds them again.
constexpr int kSearchMarker = 20;
// Indicator number that colours the text of those same lines; UpdateSearchLines makes it the
// current indicator before it clears and fills ranges with it.
constexpr int kSearchIndicator = 20;
constexpr int kCustomOrder = 2;  // SC_ORDER_CUSTOM: shown as given, Scintilla indexes it

// Registry behind SqlMemo2List, kept as a function-local static so it exists before the first
// editor is built; each constructor appends its editor and each destructor removes it, so the list
// holds only live editors, in creation order.
QList<TsqlMemo2*>& LiveEditors() {
  static QList<TsqlMemo2*> editors;
  return editors;
}
} // namespace

const QColor TsqlMemo2::C_CL_BGSEARCH = QColor(255, 242, 204);

const QList<TsqlMemo2*>& TsqlMemo2::SqlMemo2List() { return LiveEditors(); }

// The setup runs in this order: font and lexer, the completion list's behaviour, the search marker
// and indicator, the find bar and its signals, and last the entry in the live list.
TsqlMemo2::TsqlMemo2(QWidget* owner, bool proposal) : QsciScintilla(owner) {
  setObjectName(QStringLiteral("sqlMemo"));
  setAccessibleName(QStringLiteral("SQL editor"));
  setUtf8(true);
  setEolMode(EolWindows);
  QFont font(QStringLiteral("Consolas"), 12);
  font.setStyleHint(QFont::Monospace);
  setFont(font);
  // The highlighter is a child of the editor; its default and current fonts are both set to the
  // editor's font, so coloured text is drawn in the same monospace font.
  highlighter = new TSqlHighlighter(this);
  highlighter->setDefaultFont(font);
  highlighter->setFont(font);
  setLexer(highlighter);

  // Without `proposal`, FCompletion stays null; every method that uses it checks it first.
  if (proposal) FCompletion = std::make_unique<TSqlCompletion>();
  // The library's own completion is switched off (no source, threshold -1); a list opens only
  // through ShowAutoComplete, which calls SCI_AUTOCSHOW directly.
  setAutoCompletionSource(AcsNone);
  setAutoCompletionThreshold(-1);
  SendScintilla(SCI_AUTOCSETIGNORECASE, 1);
  // Custom order shows the entries in the order FCompletion->Matches returned them.
  SendScintilla(SCI_AUTOCSETORDER, kCustomOrder);
  // This separator must be the character ShowAutoComplete joins the matches with; an entry that
  // itself held '\n' would show as two.
  SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<int>('\n'));
  SendScintilla(SCI_AUTOCSETTYPESEPARATOR, 0x1f);

  markerDefine(Background, kSearchMarker);
  setMarkerBackgroundColor(C_CL_BGSEARCH, kSearchMarker);
  indicatorDefine(TextColorIndicator, kSearchIndicator);
  setIndicatorForegroundColor(Qt::black, kSearchIndicator);

  // The find bar starts with the shared search globals (from caret, selection only, text history),
  // so every new editor begins with the same search settings.
  searchPanel_ = new TTextSearchDialog(this);
  const TSearchGlobals& globals = SearchGlobals();
  searchPanel_->SetSearchFromCursor(globals.gbSearchFromCaret);
  searchPanel_->SetSearchInSelection(globals.gbSearchSelectionOnly);
  searchPanel_->SetSearchTextHistory(globals.gsSearchTextHistory);
  // The bar's next and previous buttons only search, never replace; the second argument of
  // DoSearchReplaceText gives the direction.
  connect(searchPanel_, &TTextSearchDialog::findNext, this, [this] { DoSearchReplaceText(false, false); });
  connect(searchPanel_, &TTextSearchDialog::findPrevious, this, [this] { DoSearchReplaceText(false, true); });
  connect(searchPanel_, &TTextSearchDialog::searchChanged, this, &TsqlMemo2::UpdateSearchLines);
  // When the bar closes, LayoutSearchPanel finds it hidden and gives back its top margin; focus
  // then returns to the text.
  connect(searchPanel_, &TTextSearchDialog::closed, this, [this] {
    LayoutSearchPanel();
    setFocus();
  });
  // Every change of the text repaints the search-line marks, so they follow edits.
  connect(this, &QsciScintilla::textChanged, this, &TsqlMemo2::UpdateSearchLines);
  // A pasted or typed text that grows long stops wrapping once it is in.
  connect(this, &QsciScintilla::textChanged, this, &TsqlMemo2::ApplyWrapForLength);
  // The hint comes and goes with the text.
  connect(this, &QsciScintilla::textChanged, this, [this] {
    // The hint is drawn only while the text is empty (paintEvent), so the viewport is repainted on
    // each change whenever a hint is set.
    if (!placeholder_.isEmpty()) viewport()->update();
  });

  LiveEditors().append(this);
}

// Without this removal, SqlMemo2List would keep a pointer to a destroyed editor.
TsqlMemo2::~TsqlMemo2() { LiveEditors().removeAll(this); }

// Saves the current modification-event mask and sets it to 0, so the library sends no change
// notices, and QScintilla emits no textChanged, until the destructor runs.
TsqlMemo2::THeldChangeNotices::THeldChangeNotices(TsqlMemo2& editor)
    : editor_(editor), mask_(editor.SendScintilla(SCI_GETMODEVENTMASK)) {
  editor_.SendScintilla(SCI_SETMODEVENTMASK, 0ul);
}

TsqlMemo2::THeldChangeNotices::~THeldChangeNotices() {
  // Puts back exactly the saved mask, whatever it was, not a default one.
  editor_.SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask_));
}

void TsqlMemo2::setWrapMode(WrapMode mode) {
  // Only the wanted mode is stored; ApplyWrapForLength decides whether it can be used now.
  wantedWrap_ = mode;
  ApplyWrapForLength();
}

void TsqlMemo2::ApplyWrapForLength() { ApplyWrapForLines(lines()); }

void TsqlMemo2::ApplyWrapForLines(qsizetype lineCount) {
  // Example: with wantedWrap_ WrapWord, 6000 lines give WrapNone and 4000 lines give WrapWord
  // again. The library's mode is changed only when it differs, so the call made on every
  // textChanged does nothing until the limit is crossed.
  const WrapMode mode = lineCount > kWrapLineLimit ? WrapNone : wantedWrap_;
  if (mode != wrapMode()) QsciScintilla::setWrapMode(mode);
}

void TsqlMemo2::SetCompletionTables(const QStringList& tableNames) {
  if (FCompletion) FCompletion->SetTables(tableNames);
}

void TsqlMemo2::SetSelectedTable(const QString& table, const QStringList& columns, const QString& description) {
  selectedTable_ = table;
  // An empty table name clears the completion's columns, whatever `columns` holds.
  if (FCompletion) FCompletion->SetColumns(table.isEmpty() ? QStringList() : columns);
  if (table.isEmpty()) setToolTip(QString());
  else setToolTip(description.isEmpty() ? table : table + QStringLiteral(" - ") + description);
}

void TsqlMemo2::Assigne(const QString& text) {
  const QString editorText = EditorTextFrom(text);
  // The editor wraps the new text while taking it in, so the mode is chosen before.
  ApplyWrapForLines(editorText.count(QLatin1Char('\n')) + 1);
  // Taking out a long text line by line cost seconds in the editor library's answers to the
  // change notices; the old text goes with the notices held back, and the new one comes in
  // as one announced change.
  const bool hadText = SendScintilla(SCI_GETLENGTH) > 0;
  // Only a non-empty editor is cleared. The clearing runs while notices are held back, so it
  // raises no textChanged of its own.
  if (hadText) {
    THeldChangeNotices held(*this);
    SendScintilla(SCI_CLEARALL);
  }
  setText(editorText);
  // An empty new text after a silent clear makes setText change nothing, so textChanged is raised
  // by hand; search marks, wrapping and the hint then follow the now empty text.
  if (hadText && editorText.isEmpty()) emit textChanged();  // the clearing was the change
  // Afterwards the find-bar text, if any, is searched, so its first hit in the new text is
  // selected.
  GoTohighLightWord();
}

void TsqlMemo2::Add(const QString& line) {
  // Only the last character counts: reading the whole text here made a long run of Add slow.
  const long size = SendScintilla(SCI_GETLENGTH);
  // Only the last byte is read and compared with '\n' and '\r', so a text ending in either counts
  // as at a line start; an empty text counts as one too.
  const long last = size > 0 ? SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(size - 1)) : 0;
  const bool atLineStart = size == 0 || last == '\n' || last == '\r';
  // The editor library answers every change notice with work that grows with the text, so a
  // long run of appended lines slowed down quadratically: the notices are held back while
  // the line goes in, and the change is announced once.
  {
    THeldChangeNotices held(*this);
    // When the text does not end in a line break, CR LF goes in front of the line: "a" plus
    // Add("b") gives "a\r\nb", and a further Add("c") gives "a\r\nb\r\nc".
    append(ToCrLf(atLineStart ? line : QStringLiteral("\r\n") + line));
  }
  // The one textChanged is raised after the held notices end, so the search marks, wrapping and
  // hint update once for each Add.
  emit textChanged();
}

void TsqlMemo2::ChangeParent(QWidget* parent) {
  setParent(parent);
  // Qt hides a widget when its parent changes, so it is shown again.
  show();
}

QString TsqlMemo2::GetCurrentWord() const {
  int line = 0;
  int index = 0;
  getCursorPosition(&line, &index);
  // A caret line outside the text gives an empty word.
  if (line < 0 || line >= lines()) return QString();
  return WordLeftOf(text(line), index);
}

bool TsqlMemo2::IsCompletionOpen() const { return SendScintilla(SCI_AUTOCACTIVE) != 0; }

void TsqlMemo2::ShowAutoComplete(const QString& word) {
  // An empty word, or an editor without completion, leaves an open list as it is.
  if (word.isEmpty() || !FCompletion) return;
  const QStringList matches = FCompletion->Matches(word);
  // When nothing matches, an open list is closed rather than left showing stale entries.
  if (matches.isEmpty()) {
    if (IsCompletionOpen()) SendScintilla(SCI_AUTOCCANCEL);
    return;
  }
  // Kept for CompletionShown: the entries the library was last handed.
  completionShown = matches;
  const QByteArray list = matches.join(QLatin1Char('\n')).toUtf8();
  // The first argument is the word's length in UTF-8 bytes, because the editor is in UTF-8 mode
  // and the library counts the typed part in bytes; "déj" gives 4.
  SendScintilla(SCI_AUTOCSHOW, static_cast<uintptr_t>(word.toUtf8().size()), list.constData());
}

void TsqlMemo2::setSearchText(const QString& text, bool wholeWordsOnly) {
  searchPanel_->SetSearchText(text);
  // Whole-word mode also turns off case sensitivity; otherwise the bar's options stay as they are.
  if (wholeWordsOnly) {
    searchPanel_->SetSearchWholeWords(true);
    searchPanel_->SetSearchCaseSensitive(false);
  }
  // An empty text leaves the bar's visibility unchanged.
  if (!text.isEmpty()) searchPanelSwitchOn();
}

void TsqlMemo2::GoTohighLightWord() {
  if (!searchPanel_->GetSearchText().isEmpty()) DoSearchReplaceText(false, false);
}

// findFirst takes a line and index, so the position is converted first; wrap is off here, so each
// call searches only one way to the end of the text, and the last argument selects and shows the
// hit.
bool TsqlMemo2::FindFrom(const QString& text, int position, bool forward) {
  int line = 0;
  int index = 0;
  lineIndexFromPosition(position, &line, &index);
  return findFirst(text, searchPanel_->GetSearchRegularExpression(), searchPanel_->GetSearchCaseSensitive(),
                   searchPanel_->GetSearchWholeWords(), false, forward, line, index, true);
}

bool TsqlMemo2::DoSearchReplaceText(bool AReplace, bool ABackwards) {
  const QString needle = searchPanel_->GetSearchText();
  // With no text in the bar, nothing is searched or replaced and false is returned.
  if (needle.isEmpty()) return false;
  if (AReplace) {
    // Replacing reports true even when the confirmation is declined or nothing matches.
    ReplaceAll(needle);
    return true;
  }
  // The selection bounds are read before the search moves the selection; they are both the
  // starting points and, on a miss, where the caret goes back.
  const int selectionStart = static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART));
  const int selectionEnd = static_cast<int>(SendScintilla(SCI_GETSELECTIONEND));
  bool found = false;
  // The selection-only choice is read from the shared globals, not from the bar.
  if (SearchGlobals().gbSearchSelectionOnly) {
    found = findFirstInSelection(needle, searchPanel_->GetSearchRegularExpression(),
                                 searchPanel_->GetSearchCaseSensitive(), searchPanel_->GetSearchWholeWords(),
                                 !ABackwards, true);
  } else {
    // Forward starts at the selection end and backward at its start, so the hit already selected
    // is skipped: with "abc" selected at 10–13, the next forward search starts at 13.
    found = FindFrom(needle, ABackwards ? selectionStart : selectionEnd, !ABackwards);
    // With wrap-around, a miss restarts from the far end: 0 going forward, length() going
    // backward.
    if (!found && searchPanel_->GetSearchWrapAround()) found = FindFrom(needle, ABackwards ? length() : 0, !ABackwards);
  }
  // On a miss the selection shrinks to a caret at the bound the search started from.
  if (!found) {
    Platform().desktop().beep();
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(ABackwards ? selectionStart : selectionEnd));
  }
  return found;
}

void TsqlMemo2::ReplaceAll(const QString& text) {
  // The replacement comes from the shared globals, and one confirmation is asked before anything
  // changes.
  const QString replacement = SearchGlobals().gsReplaceText;
  if (!DlgOtazka(QStringLiteral("Replace every \"") + text + QStringLiteral("\" with \"") + replacement +
                 QStringLiteral("\"?"))) {
    return;
  }
  // All replacements form one undo action, so a single Ctrl+Z restores the text.
  beginUndoAction();
  bool found = findFirst(text, searchPanel_->GetSearchRegularExpression(), searchPanel_->GetSearchCaseSensitive(),
                         searchPanel_->GetSearchWholeWords(), false, true, 0, 0, false);
  // Every pass replaces one hit and moves past it; the bound only guards against a pattern
  // that matches nothing (an empty regular-expression match).
  for (int guard = length() + 1; found && guard > 0; --guard) {
    replace(replacement);
    found = findNext();
  }
  endUndoAction();
}

void TsqlMemo2::searchPanelSwitchOn() {
  // The bar is shown first because LayoutSearchPanel reserves room only for a visible bar.
  searchPanel_->show();
  LayoutSearchPanel();
  update();
}

void TsqlMemo2::RepairPastedText() {
  const QString current = text();
  const QString repaired = RepairPastedCode(current);
  // An unchanged text returns here, so a paste that needs no repair adds no undo step.
  if (repaired == current) return;
  ReplaceAllText(repaired);
}

void TsqlMemo2::ReplaceAllText(const QString& text) {
  // Selecting and replacing inside one undo action makes them a single undo step.
  beginUndoAction();
  selectAll();
  replaceSelectedText(text);
  endUndoAction();
}

void TsqlMemo2::copy() {
  // The copy goes through the platform clipboard; with no selection the clipboard is left as it
  // was.
  if (hasSelectedText()) Platform().clipboard().setText(selectedText());
}

void TsqlMemo2::cut() {
  // A read-only editor does not copy either.
  if (!hasSelectedText() || isReadOnly()) return;
  copy();
  removeSelectedText();
}

void TsqlMemo2::paste() {
  if (isReadOnly()) return;
  // Clipboard text is converted to CR LF lines before it replaces the selection.
  replaceSelectedText(ToCrLf(Platform().clipboard().text()));
}

void TsqlMemo2::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Space is handled on press and not passed on, so the library does not insert a space.
  if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
    ShowAutoComplete(GetCurrentWord());
    event->accept();
    return;
  }
  // The clipboard keys are matched by the platform's standard key sequences and sent to the
  // overrides above, so the library's own clipboard handling never sees them.
  const struct {
    QKeySequence::StandardKey keys;
    void (TsqlMemo2::*command)();
  } clipboardKeys[] = {{QKeySequence::Paste, &TsqlMemo2::paste},
                       {QKeySequence::Copy, &TsqlMemo2::copy},
                       {QKeySequence::Cut, &TsqlMemo2::cut}};
  for (const auto& entry : clipboardKeys) {
    if (event->matches(entry.keys)) {
      (this->*entry.command)();
      event->accept();
      return;
    }
  }
  QsciScintilla::keyPressEvent(event);
}

void TsqlMemo2::keyReleaseEvent(QKeyEvent* event) {
  // A held key repeats presses; its command runs once, when it is let go.
  if (event->isAutoRepeat()) {
    QsciScintilla::keyReleaseEvent(event);
    return;
  }
  const int key = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // Run keys are accepted and not passed to the base class; without a button set, they do nothing.
  if (key == Qt::Key_F5 || key == Qt::Key_F9 || (ctrl && (key == Qt::Key_E || key == Qt::Key_S))) {
    event->accept();
    if (executeButton) executeButton->click();
    return;
  }
  if (key == Qt::Key_F3) {
    // Shift+F3 searches backward; F3 with an empty find text does nothing.
    if (!searchPanel_->GetSearchText().isEmpty()) DoSearchReplaceText(false, shift);
  } else if (key == Qt::Key_F && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {  // not Ctrl+Shift+F
    searchPanelSwitchOn();
    searchPanel_->FocusSearchText();
  } else if (ctrl && key == Qt::Key_V) {
    // Repair runs on release, after the paste done on press, so it sees the pasted text.
    RepairPastedText();
  } else if (ctrl && key == Qt::Key_A) {
    selectAll();
  } else if (FCompletion && IsCompletionTriggerKey(key, event->modifiers())) {
    ShowAutoComplete(GetCurrentWord());
  }
  // Apart from the run keys, every non-repeated release also reaches the base class.
  QsciScintilla::keyReleaseEvent(event);
}

void TsqlMemo2::mousePressEvent(QMouseEvent* event) {
  QsciScintilla::mousePressEvent(event);
  if (text().isEmpty()) setCursorPosition(0, 0);
}

void TsqlMemo2::resizeEvent(QResizeEvent* event) {
  QsciScintilla::resizeEvent(event);
  // The find bar is refitted to the new width.
  LayoutSearchPanel();
}

void TsqlMemo2::SetPlaceholderText(const QString& text) {
  placeholder_ = text;
  viewport()->update();
}

void TsqlMemo2::paintEvent(QPaintEvent* event) {
  QsciScintilla::paintEvent(event);
  // The hint is painted over the editor only while the text is empty.
  if (placeholder_.isEmpty() || length() > 0) return;
  constexpr int kMargins = 5;
  constexpr int kInset = 4;
  int left = kInset;
  // The hint's left edge is the widths of margins 0 to 4 plus the inset; one 30-pixel margin and
  // four empty ones give 34.
  for (int m = 0; m < kMargins; ++m) left += marginWidth(m);
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.setFont(font());
  // The hint is a single line in the disabled text colour, 1 pixel down, with the inset kept on
  // the right.
  painter.drawText(viewport()->rect().adjusted(left, 1, -kInset, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   placeholder_);
}

void TsqlMemo2::LayoutSearchPanel() {
  // A hidden bar gives its top margin back to the text.
  if (!searchPanel_->isVisibleTo(this)) {
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  const int frame = frameWidth();
  // The bar spans the width inside both frame edges (600 wide with a 1-pixel frame gives 598); its
  // height is read after FitWidth, and the same height becomes the viewport's top margin, so the
  // text starts below the bar.
  searchPanel_->FitWidth(width() - 2 * frame);
  const int height = searchPanel_->sizeHint().height();
  setViewportMargins(0, height, 0, 0);
  searchPanel_->setGeometry(frame, frame, width() - 2 * frame, height);
  searchPanel_->raise();
}

void TsqlMemo2::UpdateSearchLines() {
  const QString needle = searchPanel_->GetSearchText();
  // Nothing to do with no text and no marks; an empty text after a search still runs, so the old
  // marks are removed.
  if (needle.isEmpty() && searchLines.isEmpty()) return;
  const QVector<int> found = LinesContaining(text(), needle);
  markerDeleteAll(kSearchMarker);
  SendScintilla(SCI_SETINDICATORCURRENT, kSearchIndicator);
  // The indicator is cleared over the whole text before the found lines are filled again.
  SendScintilla(SCI_INDICATORCLEARRANGE, 0ul, static_cast<long>(length()));
  for (const int line : found) {
    markerAdd(line, kSearchMarker);
    // Each found line is filled from its start to its end position, which leaves out the line
    // break.
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
  }
  // Kept for SearchLines.
  searchLines = found;
}
