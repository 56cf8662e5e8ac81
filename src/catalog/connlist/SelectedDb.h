// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub through which every part of the program reaches the connection the user has
// selected. The connection list implements it; the main window registers it at start-up,
// and code below the window asks GetSelectedDb().
class TDb;

class ISelectedDb {
public:
  virtual ~ISelectedDb() = default;
  // The selected connection, or none when the list is empty.
  virtual TDb* GetSelectedDb() = 0;
};

// Registers the source of the selection (not owned; nullptr unregisters it).
void SetSelectedDbSource(ISelectedDb* source);
ISelectedDb* SelectedDbSource();
// The registered source's selected connection; nullptr without a source.
TDb* GetSelectedDb();
