#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kestrel with warnings as errors, starts the MariaDB and
# PostgreSQL test servers and runs every test; then runs every test again in a build with AddressSanitizer
# and UndefinedBehaviorSanitizer, and clang-tidy over the sources. Exits non-zero when any
# stage fails; a failing test stage does not stop the later ones, a failing build does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(nproc)
server_dir="$root/build/mariadb-test"
firebird_dir="$root/build/firebird-test"
ssh_dir="$root/build/ssh-test"
postgres_dir="$root/build/postgres-test"
cleanup() {
  "$root/scripts/mariadb-test-server.sh" stop "$server_dir" || true
  "$root/scripts/firebird-test-server.sh" stop "$firebird_dir" || true
  "$root/scripts/ssh-test-server.sh" stop "$ssh_dir" || true
  "$root/scripts/postgres-test-server.sh" stop "$postgres_dir" || true
}
times_file=$(mktemp)
trap 'cleanup; rm -f "$times_file"' EXIT

failed=()
summary=()
# cpu_now: the processor seconds (user + system) of every command this script has waited
# for so far. Beside a stage's wall time it shows how much of that time was work rather
# than waiting for a busy machine. `times` runs in this shell (not in a pipe or $(...),
# whose subshell would count only its own children).
cpu_now=0
read_cpu() {
  times >"$times_file"
  cpu_now=$(tail -n 1 "$times_file" | awk '{
    t = 0
    for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
    printf "%d", t }')
}
# stage NAME COMMAND...: runs one stage, notes its time and outcome.
stage() {
  local name=$1 start=$SECONDS cpu_start status=0
  read_cpu
  cpu_start=$cpu_now
  shift
  echo
  echo "=== $name"
  "$@" || status=$?
  local result="ok"
  if [ "$status" -ne 0 ]; then result="FAILED (exit $status)"; failed+=("$name"); fi
  read_cpu
  summary+=("$(printf '%-32s %6ss  %6ss cpu  %s' "$name" $((SECONDS - start)) $((cpu_now - cpu_start)) "$result")")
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

# ccache, when installed, keeps compiled objects in its own folder outside the clone (by
# default ~/.cache/ccache), so a second run over much the same sources compiles little. The
# sloppiness lets it cache the sources that use GCC's precompiled headers (the headers are
# newer than the objects it cached, and their macros are not in the preprocessed text);
# it is set here for these builds only, not in the user's ccache settings.
launcher=""
if command -v ccache >/dev/null; then
  launcher=ccache
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# These builds only run tests: line tables (-g1) are all their failures' stack traces need,
# and compile faster than full debug information; gold links them in half the time.
configure_and_build() { # BUILD_DIR CMAKE_OPTIONS...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs"
}

run_tests() { # BUILD_DIR
  ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# The sanitizer run: any ASan/UBSan report ends the test process with an error. LSan skips
# the one-time allocations of Qt and the drivers listed (with reasons) in scripts/lsan.supp.
sanitized_ctest() { # CTEST_OPTIONS...
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" "$@"
}
# LeakSanitizer's own tracer now and then crashes while it stops a process's threads for the
# leak check at exit ("LeakSanitizer has encountered a fatal error"), after every test of the
# part passed. A run whose only failures are of that kind runs its failed parts once more; a
# failed test, a leak found or any other sanitizer report fails at once.
run_sanitized_tests() {
  sanitized_ctest && return 0
  local log=build/asan/Testing/Temporary/LastTest.log
  grep -q "LeakSanitizer has encountered a fatal error" "$log" || return 1
  if grep -qE "^\[  FAILED  \]|ERROR: AddressSanitizer|ERROR: LeakSanitizer: detected|runtime error:" "$log"; then return 1; fi
  echo "LeakSanitizer's tracer failed in a part whose tests passed: the failed parts run again"
  sanitized_ctest --rerun-failed
}

stage "Install what is missing" ./scripts/install-deps.sh --test || finish

stage "Build (warnings are errors)" configure_and_build build/test -DKESTREL_WERROR=ON || finish

stage "Start the MariaDB test server" ./scripts/mariadb-test-server.sh start "$server_dir" || finish
# shellcheck disable=SC1091
source "$server_dir/env"
export KESTREL_TEST_REQUIRE_MARIADB=1
stage "Start the PostgreSQL test server" ./scripts/postgres-test-server.sh start "$postgres_dir" || finish
# shellcheck disable=SC1091
source "$postgres_dir/env"
export KESTREL_TEST_REQUIRE_POSTGRES=1
stage "Start the Firebird test server" ./scripts/firebird-test-server.sh start "$firebird_dir" || finish
# shellcheck disable=SC1091
source "$firebird_dir/env"
export KESTREL_TEST_REQUIRE_FIREBIRD=1
stage "Start the SSH test server" ./scripts/ssh-test-server.sh start "$ssh_dir" || finish
# shellcheck disable=SC1091
source "$ssh_dir/env"
export KESTREL_TEST_REQUIRE_SSH=1
export QT_QPA_PLATFORM=offscreen

stage "Tests" run_tests build/test || true
# Installs the build into a temporary prefix and packages it (see the script).
stage "Install and package" ./scripts/package-check.sh build/test || true

# Warnings are the normal build's gate; GCC's sanitizer instrumentation can raise false
# warnings of its own, so they do not stop this build. The tests above ran one process a
# test; here they run in eight parts of one process each, as an instrumented process takes
# a third of a second to start (most of a one-test-a-process run).
if stage "Build with ASan+UBSan" configure_and_build build/asan \
     -DKESTREL_SANITIZE=ON -DKESTREL_WERROR=OFF -DKESTREL_BUILD_BENCH=OFF -DKESTREL_TEST_SHARDS=8; then
  stage "Tests under ASan+UBSan" run_sanitized_tests || true
fi

stage "clang-tidy" ./scripts/clang-tidy.sh build/test "$jobs" || true

# Every fuzz target on its seeds and a fixed run of inputs from a fixed random seed (clang
# build of its own, build/fuzz): the same result on every run; exploring is scripts/fuzz.sh.
stage "Fuzz (seeds + 100000 inputs a target)" ./scripts/fuzz.sh --check all || true

finish
