#!/usr/bin/env bash
# Installs what is missing, builds Kestrel with warnings as errors, starts the MariaDB test
# server and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/install-deps.sh --test

jobs=$(nproc)
server_dir="$root/build/mariadb-test"
cleanup() { "$root/scripts/mariadb-test-server.sh" stop "$server_dir" || true; }
trap cleanup EXIT

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTREL_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"

./scripts/mariadb-test-server.sh start "$server_dir"
# shellcheck disable=SC1091
source "$server_dir/env"
export KESTREL_TEST_REQUIRE_MARIADB=1
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build/test --output-on-failure -j "$jobs"
