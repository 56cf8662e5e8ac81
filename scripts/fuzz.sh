#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) in build/fuzz and runs them.
#   scripts/fuzz.sh TARGET SECONDS   explores with one target (e.g. ScriptSplitFuzz) that long
#   scripts/fuzz.sh all SECONDS      explores with every target that long, one after the other
#   scripts/fuzz.sh --check all|TARGET
#                                    the test command's run: every seed, then a fixed number of
#                                    inputs from a fixed random seed, so a run gives the same
#                                    result on every machine and a failure can be replayed
# Exploring starts from the seed corpus in fuzz/corpus/TARGET plus what earlier runs found
# (build/fuzz/corpus/TARGET); the check starts from the seed corpus alone. A crash or a
# broken oracle fails the run: the report and the input are printed, and the input is kept
# in build/fuzz/crashes/TARGET. Every such input goes into the seed corpus, and into the
# unit tests, once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ $# -eq 2 ] && [ "$1" = --check ]; then
  check=1
  target=$2
elif [ $# -eq 2 ] && [[ $2 =~ ^[0-9]+$ ]]; then
  target=$1
  seconds=$2
else
  echo "usage: $0 TARGET|all SECONDS   or   $0 --check TARGET|all" >&2
  exit 2
fi
# The check's inputs a target, and its guard against a machine far slower than expected.
check_runs=100000
check_seconds=120
dir=build/fuzz
jobs=$(nproc)

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DKESTREL_FUZZ=ON -DKESTREL_BUILD_TESTS=OFF \
    -DKESTREL_BUILD_BENCH=OFF -DKESTREL_WERROR=ON "${launcher[@]}" >/dev/null
fi
if [ "$target" = all ]; then
  cmake --build "$dir" -j "$jobs" --target kestrel_fuzz
  targets=()
  for source in fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
else
  cmake --build "$dir" -j "$jobs" --target "$target"
  targets=("$target")
fi

failed=()
for t in "${targets[@]}"; do
  work="$dir/corpus/$t"
  crashes="$dir/crashes/$t"
  log="$dir/logs/$t.log"
  mkdir -p "$work" "$crashes" "$dir/logs"
  start=$SECONDS
  status=0
  if [ "$check" -eq 1 ]; then
    # A fresh working corpus each time, so earlier explorations do not change the result;
    # Qt's hash seed fixed, as its random one changes which paths an input takes.
    rm -rf "$dir/check/$t"
    mkdir -p "$dir/check/$t"
    QT_HASH_SEED=0 "$dir/fuzz/$t" -seed=1 -reload=0 -runs="$check_runs" -max_total_time="$check_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "$dir/check/$t" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  else
    "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  result=ok
  if [ "$status" -ne 0 ]; then result="FAILED (exit $status)"; failed+=("$t"); fi
  printf '%-22s runs: %-9s coverage: %-6s seconds: %-4s %s\n' "$t" "${runs:-?}" "${cov:-?}" $((SECONDS - start)) "$result"
  if [ "$status" -ne 0 ]; then
    grep -A12 -E '^ORACLE BROKEN|ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error' "$log" | head -40 || true
    input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
    if [ -n "$input" ] && [ -f "$input" ]; then
      echo "input ($input):"
      od -A d -c "$input" | head -40
    fi
    echo "(full log: $log)"
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "Fuzzing FAILED: ${failed[*]}"
  exit 1
fi
