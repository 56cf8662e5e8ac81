#pragma once
// The program's own command-line options:
//   --demo            open the demo database (created and registered when missing) on its
//                     "orders" table;
//   --demo-if-empty   the same, only when no connection is registered yet (the start script);
//   --screenshot FILE once the first table is shown, save a picture of the window as FILE
//                     (PNG) and end.
// Any other argument stays for the go-to request ("path=" + id + ":" + table).
#include <QString>
#include <QStringList>

struct TStartupOptions {
  bool demo = false;
  bool demoIfEmpty = false;
  QString screenshotFile;
  QStringList rest;  // the program's name and every argument that is none of these options
};

// False with the reason in `error` when --screenshot has no file.
bool ParseStartupOptions(const QStringList& arguments, TStartupOptions& options, QString& error);

// The table the demo opens on.
QString DemoStartTable();
