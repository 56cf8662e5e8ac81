#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kestrel as a release build and makes its Debian package, build/package/kestrel_*.deb.
# With --install it then installs the package with apt (as root) and runs `kestrel --version`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --package
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTREL_BUILD_TESTS=OFF -DKESTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target kestrel kestrel_docs
rm -f build/package/kestrel_*.deb
cpack -G DEB --config build/release/CPackConfig.cmake -B build/package >/dev/null
debs=(build/package/kestrel_*.deb)
echo "Wrote ${debs[0]}"
if [ "${1:-}" = "--install" ]; then
  exec ./scripts/install-package.sh "${debs[0]}"
fi
