// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zip archives of backups (libzip, Deflate). An archive is written under a temporary name
// beside its target and takes the target's name only when it was written whole and closed
// without error, so a failed compression never leaves a zip that looks like a backup.
#include <QString>
#include <functional>

// Compresses `source` into `zip` as one entry named by the source's file name; logs
// "compress file " + source + " to zip". The compression runs on a worker thread while the
// window's events run; `cancelled`, when given, is asked about every 10 ms, and true
// abandons the archive. True when the zip is in place; the source is then deleted. On
// failure or cancel the source stays and no zip (nor temporary file) is left.
bool FileToZip(const QString& source, const QString& zip, const std::function<bool()>& cancelled = {});

// Extracts the entry named the zip's file name without extension + ".bak" into `target`
// (replacing it), on a worker thread while the window's events run; logs "unzip file " +
// zip + " to zip". False on any error, with no partial target left.
bool UnzipFile(const QString& zip, const QString& target);

// The one entry of a zip written by FileToZip (tests and restores read it back); empty
// with ok false when the archive or the entry cannot be read.
QByteArray ReadZipEntry(const QString& zip, const QString& entry, bool* ok = nullptr);
