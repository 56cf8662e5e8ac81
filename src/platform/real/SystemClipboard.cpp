// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

// Each method forwards to the application's QClipboard in its default mode, so a QGuiApplication
// must exist before any call.
QString TSystemClipboard::text() { return QGuiApplication::clipboard()->text(); }
void TSystemClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
void TSystemClipboard::setImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
