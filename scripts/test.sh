#!/usr/bin/env bash
# Installs what is missing, builds Kestrel with warnings as errors, starts the MariaDB test
# server and runs every test; then runs every test again in a build with AddressSanitizer
# and UndefinedBehaviorSanitizer, and clang-tidy over the sources. Exits non-zero when any
# stage fails; a failing test stage does not stop the later ones, a failing build does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/install-deps.sh --test

jobs=$(nproc)
server_dir="$root/build/mariadb-test"
firebird_dir="$root/build/firebird-test"
cleanup() {
  "$root/scripts/mariadb-test-server.sh" stop "$server_dir" || true
  "$root/scripts/firebird-test-server.sh" stop "$firebird_dir" || true
}
trap cleanup EXIT

failed=()
summary=()
# stage NAME COMMAND...: runs one stage, notes its time and outcome.
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  echo
  echo "=== $name"
  "$@" || status=$?
  local result="ok"
  if [ "$status" -ne 0 ]; then result="FAILED (exit $status)"; failed+=("$name"); fi
  summary+=("$(printf '%-32s %6ss  %s' "$name" $((SECONDS - start)) "$result")")
  return "$status"
}
finish() {
  echo
  echo "=== Summary"
  printf '%s\n' "${summary[@]}"
  if [ "${#failed[@]}" -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
  fi
  echo "All stages passed in ${SECONDS}s."
}

configure_and_build() { # BUILD_DIR CMAKE_OPTIONS...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null && cmake --build "$dir" -j "$jobs"
}

run_tests() { # BUILD_DIR
  ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# The sanitizer run: any ASan/UBSan report ends the test process with an error. LSan skips
# the one-time allocations of Qt and the drivers listed (with reasons) in scripts/lsan.supp.
run_sanitized_tests() {
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
    run_tests build/asan
}

stage "Build (warnings are errors)" configure_and_build build/test -DKESTREL_WERROR=ON || finish

stage "Start the MariaDB test server" ./scripts/mariadb-test-server.sh start "$server_dir" || finish
# shellcheck disable=SC1091
source "$server_dir/env"
export KESTREL_TEST_REQUIRE_MARIADB=1
stage "Start the Firebird test server" ./scripts/firebird-test-server.sh start "$firebird_dir" || finish
# shellcheck disable=SC1091
source "$firebird_dir/env"
export KESTREL_TEST_REQUIRE_FIREBIRD=1
export QT_QPA_PLATFORM=offscreen

stage "Tests" run_tests build/test || true
# Installs the build into a temporary prefix and packages it (see the script).
stage "Install and package" ./scripts/package-check.sh build/test || true

# Warnings are the normal build's gate; GCC's sanitizer instrumentation can raise false
# warnings of its own, so they do not stop this build.
if stage "Build with ASan+UBSan" configure_and_build build/asan \
     -DKESTREL_SANITIZE=ON -DKESTREL_WERROR=OFF -DKESTREL_BUILD_BENCH=OFF; then
  stage "Tests under ASan+UBSan" run_sanitized_tests || true
fi

stage "clang-tidy" ./scripts/clang-tidy.sh build/test "$jobs" || true

# Every fuzz target briefly on its corpus (clang build of its own, build/fuzz).
stage "Fuzz (20 s a target)" ./scripts/fuzz.sh all 20 || true

finish
