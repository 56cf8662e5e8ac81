#!/usr/bin/env bash
# Runs clang-tidy 14 (the checks in .clang-tidy) over Kestrel's own sources - src/ and
# tests/, never the generated moc files - in parallel, with the compile commands of a built
# build folder. Fails when any file has a finding.
#   clang-tidy.sh [BUILD_DIR] [JOBS]     (defaults: build/test, nproc)
# A file that passed is remembered in build/tidy/passed under a key made of clang-tidy's
# version, .clang-tidy, the compile command and the contents of every file the last build
# read for it (from Ninja's dependency log), so an unchanged file is not checked again.
# A fresh checkout checks everything; rm -rf build/tidy forgets what passed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=$(realpath "${1:-build/test}")
jobs=${2:-$(nproc)}
[ -f "$build_dir/compile_commands.json" ] || { echo "no $build_dir/compile_commands.json" >&2; exit 2; }

passed_dir="$root/build/tidy/passed"
mkdir -p "$passed_dir"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One line per own source: file, object, hash of the compile command.
python3 - "$build_dir/compile_commands.json" "$root" >"$tmp/files" <<'PY'
import hashlib, json, os, shlex, sys
db, root = sys.argv[1], sys.argv[2]
own = (os.path.join(root, "src") + os.sep, os.path.join(root, "tests") + os.sep)
seen = set()
for entry in json.load(open(db)):
    path = os.path.join(entry["directory"], entry["file"])
    if not path.startswith(own) or path in seen:
        continue
    seen.add(path)
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    output = args[args.index("-o") + 1] if "-o" in args else "-"
    command = hashlib.sha256(" ".join(args).encode()).hexdigest()
    print(f"{path}\t{output}\t{command}")
PY
echo "clang-tidy: checking $(wc -l <"$tmp/files") files with $jobs jobs"

root_re=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
export build_dir tmp passed_dir
export header_filter="^$root_re/(src|tests)/"
export settings_key
settings_key=$({ clang-tidy-14 --version; cat .clang-tidy "$root/scripts/clang-tidy.sh"; } | sha256sum | cut -c1-64)

# The key of one file, or nothing when Ninja has no up-to-date record of what it read.
passed_key() { # OBJECT COMMAND_HASH
  local deps sums
  deps=$(cd "$build_dir" && ninja -t deps "$1" 2>/dev/null) || return 0
  [[ $(head -n 1 <<<"$deps") == *"(VALID)"* ]] || return 0
  sums=$(cd "$build_dir" && tail -n +2 <<<"$deps" | sed 's/^ *//' | grep . \
           | xargs -d '\n' sha256sum 2>/dev/null) || return 0
  printf '%s %s\n%s\n' "$settings_key" "$2" "$sums" | sha256sum | cut -c1-64
}
# -Wno-everything: compiler warnings are the build's business (GCC, -Werror); here only the
# checks in .clang-tidy count. "N warnings generated" counts Qt's headers, which are not
# checked. A file with findings leaves its report in $tmp/<n>.log.
tidy_one() { # "FILE<TAB>OBJECT<TAB>COMMAND_HASH"
  local file object command key out
  IFS=$'\t' read -r file object command <<<"$1"
  key=$(passed_key "$object" "$command")
  if [ -n "$key" ] && [ -e "$passed_dir/$key" ]; then return 0; fi
  if ! out=$(clang-tidy-14 -p "$build_dir" --quiet --use-color=false \
               --header-filter="$header_filter" --extra-arg=-Wno-everything "$file" 2>&1); then
    printf '%s\n' "$out" | grep -vE '^[0-9]+ warnings? generated\.$' \
      >"$tmp/$(printf '%s' "$file" | sha256sum | cut -c1-16).log"
    return 1
  fi
  if [ -n "$key" ]; then touch "$passed_dir/$key"; fi
}
export -f passed_key tidy_one
status=0
xargs -a "$tmp/files" -d '\n' -P "$jobs" -I{} bash -c 'tidy_one "$1"' _ {} || status=$?

if [ "$status" -ne 0 ]; then
  cat "$tmp"/*.log 2>/dev/null || true
  echo "clang-tidy: FAILED in $(find "$tmp" -name '*.log' | wc -l) file(s) (findings above)"
  exit 1
fi
echo "clang-tidy: no findings"
