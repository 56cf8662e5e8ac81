// SPDX-License-Identifier: GPL-3.0-or-later
// The command registry between the data grid and the editing commands.
#include "data/DataCommands.h"

#include "data/TData.h"
#include "foundation/grid/TStringGrid.h"

#include <gtest/gtest.h>

namespace {
// With no handler installed RunDataCommand returns false. Once a handler is set, its return value
// becomes the result, and it receives the same TData and every command in order. Clearing it with
// an empty function goes back to declining without calling the old handler, which is why seen
// stays at two entries.
TEST(DataCommandsTest, NoHandlerDeclinesAndAnInstalledOneDecides) {
  TStringGrid grid;
  TData data(grid);
  SetDataCommandHandler({});
  EXPECT_FALSE(RunDataCommand(data, TDataCommand::Edit));

  QList<TDataCommand> seen;
  TData* target = nullptr;
  SetDataCommandHandler([&](TData& d, TDataCommand command) {
    target = &d;
    seen.append(command);
    return command != TDataCommand::Paste;  // declines Paste
  });
  EXPECT_TRUE(RunDataCommand(data, TDataCommand::SetNull));
  EXPECT_FALSE(RunDataCommand(data, TDataCommand::Paste));
  EXPECT_EQ(seen, (QList<TDataCommand>{TDataCommand::SetNull, TDataCommand::Paste}));
  EXPECT_EQ(target, &data);

  SetDataCommandHandler({});
  EXPECT_FALSE(RunDataCommand(data, TDataCommand::SetNull));
  EXPECT_EQ(seen.size(), 2);
}
}  // namespace
