// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/SpokenNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {
// Marks an accessible name that came from a hint, so a changed hint may replace it.
const char* const kFromHint = "spokenNameFromHint";

// For a combo box, the placeholder of its own text box wins when it is not empty; otherwise the
// box's placeholder is used. Any other widget type gives an empty string.
QString Placeholder(const QWidget* widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->placeholderText();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return edit->placeholderText();
  if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return edit->placeholderText();
  if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
    if (box->lineEdit() && !box->lineEdit()->placeholderText().isEmpty()) return box->lineEdit()->placeholderText();
    return box->placeholderText();
  }
  return QString();
}

// A tool tip may be HTML, so likely rich text is turned into plain text first; simplified() then
// trims it and collapses white space, so "<b>Find</b>\n  rows" becomes "Find rows".
QString PlainToolTip(const QWidget* widget) {
  const QString tip = widget->toolTip();
  const QString plain = Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
  return plain.simplified();
}

class TSpokenNames : public QObject {
public:
  using QObject::QObject;

protected:
  // Polish and Show catch a widget as it first appears, and ToolTipChange lets a name taken from
  // the tool tip follow later changes. The event is always passed on and never consumed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Polish || type == QEvent::Show || type == QEvent::ToolTipChange) && watched->isWidgetType()) {
      Apply(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
  }

private:
  // A name not marked as coming from a hint is never overwritten. A name from a hint is replaced
  // by the current hint. When the hint becomes empty, the name is cleared and the mark is dropped,
  // so a name set later by code is kept.
  static void Apply(QWidget* widget) {
    const bool fromHint = widget->property(kFromHint).toBool();
    if (!widget->accessibleName().isEmpty() && !fromHint) return;
    const QString hint = HintName(widget);
    if (hint.isEmpty() && !fromHint) return;
    widget->setAccessibleName(hint);
    widget->setProperty(kFromHint, !hint.isEmpty());
  }
};
} // namespace

QString HintName(QWidget* widget) {
  if (qobject_cast<const QLabel*>(widget)) return QString();
  // The text box of an editable combo box is the box itself to a listener.
  if (auto* box = qobject_cast<QComboBox*>(widget->parentWidget()); box && box->lineEdit() == widget) {
    if (!box->accessibleName().isEmpty()) return box->accessibleName();
    // When the box has no name of its own, the box's accessible interface is asked for its Name
    // text instead.
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box)) return face->text(QAccessible::Name);
  }
  // A button with text returns empty because that text already speaks for it; a button with only a
  // picture falls through to its placeholder or tool tip.
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
    return QString();
  const QString placeholder = Placeholder(widget).simplified();
  return placeholder.isEmpty() ? PlainToolTip(widget) : placeholder;
}

// The QPointer turns null if the filter is destroyed, so a later call would install a new filter.
// Without a QApplication, nothing happens. The filter is a child of qApp, which owns it.
void InstallSpokenNames() {
  static QPointer<TSpokenNames> installed;
  if (installed || !qApp) return;
  installed = new TSpokenNames(qApp);
  qApp->installEventFilter(installed);
}
