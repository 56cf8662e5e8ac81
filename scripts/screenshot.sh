#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kestrel, starts it under a virtual X server (Xvfb) on the demo database with its
# "orders" table selected and saves a picture of the window as docs/screenshot.png (or the
# file given). The configuration goes to a throw-away folder, so the user's own connections
# are neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-docs/screenshot.png}
case "$out" in /*) ;; *) out="$root/$out" ;; esac
./scripts/install-deps.sh --screenshot
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTREL_BUILD_TESTS=OFF -DKESTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target kestrel
mkdir -p "$(dirname "$out")"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
KESTREL_HOME="$home" QT_QPA_PLATFORM=xcb \
  xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
  ./build/release/src/kestrel --demo --screenshot "$out"
echo "Wrote $out"
