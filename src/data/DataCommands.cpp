// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataCommands.h"

namespace {
TDataCommandHandler& handlerSlot() {
  static TDataCommandHandler handler;
  return handler;
}
}  // namespace

void SetDataCommandHandler(const TDataCommandHandler& handler) { handlerSlot() = handler; }

bool RunDataCommand(TData& data, TDataCommand command) {
  // A copy, so a handler that replaces itself while running stays alive until it returns.
  const TDataCommandHandler handler = handlerSlot();
  if (!handler) return false;
  return handler(data, command);
}
