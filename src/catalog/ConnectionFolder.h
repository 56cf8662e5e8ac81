// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder of one connection's own files (format rules, histories, statistics pages):
// the application-data folder + "/" + the connection id, made safe as a file name.
#include <QString>

QString ConnectionFolder(const QString& DbId);
// The path of a file named after a database object in the connection's folder: the name
// made safe + extension (".fcnd").
QString ConnectionFile(const QString& DbId, const QString& objectName, const QString& extension);
