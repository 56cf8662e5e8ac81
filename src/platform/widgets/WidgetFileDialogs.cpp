// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WidgetFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

// Each call opens the Qt file dialog over the active window, which may be null when no window of
// the program is active; a cancelled dialog gives an empty string.
QString TWidgetFileDialogs::getOpenFileName(const QString& caption, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

// Cancelling gives an empty list.
QStringList TWidgetFileDialogs::getOpenFileNames(const QString& caption, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, dir, filter);
}

QString TWidgetFileDialogs::getSaveFileName(const QString& caption, const QString& dir, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
}

// Only a directory can be picked; `dir` is where the dialog starts.
QString TWidgetFileDialogs::getExistingDirectory(const QString& caption, const QString& dir) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}
