// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FilterToggle.h"

#include "ui/WidgetNames.h"

#include <QToolButton>


namespace {
void SetBold(QToolButton* toggle, bool bold) {
  QFont font = toggle->font();
  font.setBold(bold);
  toggle->setFont(font);
}
} // namespace

QToolButton* NewFilterToggle(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
  auto* toggle = Named(new QToolButton(parent), name, hint);
  toggle->setText(caption);
  toggle->setToolTip(hint);
  toggle->setCheckable(true);
  toggle->setAutoRaise(true);
  // Each change of the checked state sets or clears bold on the caption, so the font always
  // mirrors the check.
  QObject::connect(toggle, &QToolButton::toggled, toggle, [toggle](bool on) { SetBold(toggle, on); });
  return toggle;
}

// Reads the state from the caption's boldness, which the toggled connection keeps equal to the
// checked state.
bool FilterToggleOn(const QToolButton* toggle) { return toggle->font().bold(); }
