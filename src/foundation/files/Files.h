// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders on Linux: folders come from XDG and Qt, paths
// are split at "/".
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class QSaveFile;

// Linux stand-in for the shell-folder registry values: "AppData" -> GetAppDataFolder(),
// "Personal" -> GetPersonalFolder(); anything else (and `Common`) -> empty.
QString GetLnkName(const QString& Key, bool Common = false);
// Qt's documents location, else the home folder.
QString GetPersonalFolder();
// $XDG_CONFIG_HOME when set (and absolute), else ~/.config.
QString GetAppDataFolder();
// The system's application-data folder: $KESTREL_HOME when set, else GetAppDataFolder() +
// "/kestrel"; no trailing separator (TConf.GetAppData).
QString AppDataPath();

// A file or folder name made from a database object, connection or dashboard name: ordinary
// names stay as they are; "/", "\", "%", NUL and control characters are percent-encoded ("%2F"),
// and "." / ".." become "%2E" / "%2E%2E", so the name can never leave its folder.
QString SafeFileName(const QString& name);

// Writes `bytes` into an open QSaveFile and commits it: true when the whole file is in
// place. When any byte cannot be written (a full disk) nothing is committed and the old file
// stays whole. (QSaveFile alone commits a file cut short: the failure of its buffered
// write comes at flush, which its commit does not check.)
bool CommitWhole(QSaveFile& file, const QByteArray& bytes);

// Size of the file in bytes; -1 when it is not found.
qint64 VelkostSuboru(const QString& Subor);
// Gives `DoSuboru` the modification time of `ZoSuboru` (clearing and restoring a read-only
// mark on the target). False when it could not.
bool KopirujDatum(const QString& ZoSuboru, const QString& DoSuboru);
// Renames a finished file over `to` in one step: an existing `to` is replaced, never
// missing in between. False when it could not (for one, across file systems).
bool ReplaceFile(const QString& from, const QString& to);
// When a copy reaches the disk: before it takes the target's name (Now), or later, when
// the caller syncs the folder with SyncFolderFiles (a run of many copies pays once).
enum class TCopySync { Now, Later };
// Copies a file in blocks of 64 KiB into target + ".part", then renames it over the target
// and gives it the source's modification time. Creates the target folder first. Unless
// `BezProcessMessagess`, lets the user interface process its events before the first block
// and then about every 50 ms. `cancelled`, when given, is asked before each block; true
// stops the copy. Returns false on any failure or cancel, in which case the ".part" file is
// removed and an existing target is untouched: nothing stands under the target's name
// unless the copy is whole.
bool FileCopy(const QString& ZoSuboru, const QString& DoSuboru, bool BezProcessMessagess = true,
              const std::function<bool()>& cancelled = {}, TCopySync sync = TCopySync::Now);
// Writes every file directly in `folder`, and the folder itself, to the disk. True when
// all of them reached it (also when the folder does not exist: nothing to write).
bool SyncFolderFiles(const QString& folder);

// Fits a path into `Dlzka` characters ("abc...tail" or padded with blanks).
QString SkratCestu(const QString& Cesta, int Dlzka);
// The file name: everything after the last "/" (unchanged when it contains "Bez mena").
QString OddelSubor(const QString& Cesta);
// The folder: the path without its last "/" and what follows; empty when there is no "/".
QString CestaSuboru(const QString& Cesta);
// Without extension: everything from the last "." of the file name on removed.
QString BezPripony(const QString& Cesta);
// The extension of the file name without its dot; empty when there is none.
QString Pripona(const QString& Cesta);
