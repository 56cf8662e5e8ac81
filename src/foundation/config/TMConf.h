// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration store: groups of keys with text values, bound to one file of the
// program's own line format ("[group]" lines, "key=value" lines, UTF-8, CR LF). Group names
// and keys compare without regard to letter case; the first spelling used is the one kept.
// Typed getters and setters convert integers, booleans, times and dates to and from text.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <utility>
#include <vector>

class TMConf {
public:
  explicit TMConf(QString fileName);
  virtual ~TMConf() = default;
  TMConf(const TMConf&) = delete;
  TMConf& operator=(const TMConf&) = delete;

  QString GetFileName() const { return fileName; }

  void SetString(const QString& group, const QString& key, const QString& value);
  void SetInteger(const QString& group, const QString& key, qint64 value);
  void SetBool(const QString& group, const QString& key, bool value);
  void SetTime(const QString& group, const QString& key, const QTime& value);
  void SetDate(const QString& group, const QString& key, const QDate& value);

  // The stored value, or the default when the key is absent (an empty value stays empty).
  QString GetString(const QString& group, const QString& key, const QString& defaultValue);
  // The text found read with Vll: blanks around it ignored, leading digits count, else 0.
  qint64 GetInteger(const QString& group, const QString& key, qint64 defaultValue);
  // True exactly when the text found is "1".
  bool GetBool(const QString& group, const QString& key, bool defaultValue);
  // Throws std::invalid_argument when the text found is not a time.
  QTime GetTime(const QString& group, const QString& key, const QTime& defaultValue);

  void DeleteKey(const QString& groupName, const QString& keyName);
  void DeleteGroup(const QString& group);
  QStringList GetGroups() const;
  // The keys of one group in their file order (creates the group like every lookup).
  QStringList GetKeys(const QString& group);

  // Writes the whole content atomically. When the file cannot be written the error box
  // shows "IO error - " + file name, the old file stays whole and the result is false.
  // With a merge step set, the save holds the lock file (file name + ".lock") while it
  // reads the file as it is now, lets the step take over what another process saved since,
  // and writes; a lock still held by a live process after a few seconds fails the save.
  bool Save();
  // The merge step: `self` is this store, `onDisk` the file's current content. A save
  // asked for inside the step is left to the save that runs it.
  using TMergeStep = std::function<void(TMConf& self, TMConf& onDisk)>;
  void SetMergeBeforeSave(TMergeStep step) { mergeBeforeSave = std::move(step); }
  bool HasMergeBeforeSave() const { return static_cast<bool>(mergeBeforeSave); }
  // Replaces the content with the file's; a missing file is created empty. A file that
  // cannot be created or read shows "IO error - " + file name and gives false; a file that
  // exists but cannot be read also switches saving off, so it is never overwritten.
  bool Load();

  void SaveOff() { enabled = false; }
  void SaveOn() { enabled = true; }

  // A private store's file is written (and tightened on load) to owner read/write only.
  void SetPrivate(bool value) { privateFile = value; }
  bool IsPrivate() const { return privateFile; }

  bool enabled = true;
  bool autoSave = false;

protected:
  using TKeys = std::vector<std::pair<QString, QString>>;
  struct TGroup {
    QString name;
    TKeys keys;
  };

  TKeys& GetGroup(const QString& group);
  bool ContainsGroup(const QString& group) const;
  void Clear();
  QByteArray Content() const;

private:
  QString fileName;
  std::vector<TGroup> groups;
  bool privateFile = false;
  TMergeStep mergeBeforeSave;
  bool merging = false;

  int GroupIndex(const QString& group) const;
  bool FailIo();
  bool Write();
  // Replaces the content with the text's lines.
  void Parse(QByteArray bytes);
};
