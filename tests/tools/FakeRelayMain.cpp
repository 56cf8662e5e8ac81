// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' fake relay run on its own, for trying transfers between two running instances
// by hand: kestrel_fake_relay [port] prints its address (for "Transfer"/"Host") and serves
// until it is ended.
#include "support/FakeRelay.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const quint16 port = argc > 1 ? static_cast<quint16>(QByteArray(argv[1]).toUShort()) : 0;
  TFakeRelay relay(port);
  std::printf("%s\n", qPrintable(relay.Address()));
  std::fflush(stdout);
  return QCoreApplication::exec();
}
