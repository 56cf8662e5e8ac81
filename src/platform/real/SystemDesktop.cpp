// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/real/SystemDesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace {
QUrl ToUrl(const QString& fileOrAddress) {
  QUrl url(fileOrAddress);  // not const: returned by move
  if (url.isValid() && url.scheme().size() > 1) return url;  // "C:" style would be one letter
  return QUrl::fromLocalFile(fileOrAddress);
}
} // namespace

bool TSystemDesktop::openUrl(const QString& fileOrAddress) {
  return QDesktopServices::openUrl(ToUrl(fileOrAddress));
}

bool TSystemDesktop::showInFileManager(const QString& path) {
  // Asks the desktop's file manager over the session D-Bus to show the item selected, blocking up
  // to 3000 ms. Without a proper reply it falls back to opening the item's parent folder.
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Writes the terminal bell to standard error and flushes so it goes out at once.
void TSystemDesktop::beep() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}
