#include "catalog/selection/ScriptFileRun.h"

#include "catalog/TDb.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/TSql.h"

#include <QFile>

bool ReadScriptFile(const QString& file, QString& text, QString* error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString() + QStringLiteral(" - ") + file;
    return false;
  }
  text = QString::fromUtf8(f.readAll());
  return true;
}

bool ExecuteScriptFile(TDb& db, const QString& file, ISqlRunner* runner) {
  QString text;
  QString error;
  if (!ReadScriptFile(file, text, &error)) {
    Log().AddError(error);
    return false;
  }
  ISqlRunner& r = runner ? *runner : sql;
  try {
    if (!runner && !db.dbConnect()) return false;
    Log().AddNoteFile(file);
    r.Close();
    r.SetText(text);
    r.OpenOrExecuteRows();
    r.Close();
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return false;
  }
  return true;
}
