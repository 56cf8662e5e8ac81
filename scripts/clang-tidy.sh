#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy 14 (the checks in .clang-tidy) over Kestrel's own sources - src/ and
# tests/, never the generated moc files - in parallel, with the compile commands of a built
# build folder. Fails when any file has a finding.
#   clang-tidy.sh [BUILD_DIR] [JOBS]     (defaults: build/test, nproc)
# KESTREL_TIDY_FILES="src/a.cpp tests/b.cpp" checks only those files (paths from the
# checkout's top), for a quick look at a change before the whole run.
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

# The compile commands clang-tidy reads, and one line per own source (file, object, the
# object's precompiled header or "-", hash of the command), the longest compiles first.
# clang-tidy reads every file as written: the build's GCC precompiled header (which clang
# cannot load) is left out, keeping only our own forced headers (the tests' printers), so
# an include a file is missing fails here even where the precompiled header hides it. A
# precompiled header of clang's own does not help clang-tidy: its checks walk every
# declaration, and loading them all from a precompiled header costs as much as parsing.
# The last build's compile times (.ninja_log) order the files, so the long ones start first
# and the parallel run does not end waiting on one long file.
mkdir -p "$tmp/db"
python3 - "$build_dir" "$root" "$tmp/db/compile_commands.json" >"$tmp/files" <<'PY'
import hashlib, json, os, re, shlex, sys
build, root, out = sys.argv[1], sys.argv[2], sys.argv[3]
own = (os.path.join(root, "src") + os.sep, os.path.join(root, "tests") + os.sep)

def own_forced_headers(pch_header):
    """The headers of ours a precompiled header holds, to be included as text instead."""
    try:
        text = open(pch_header).read()
    except OSError:
        return []
    return [h for h in re.findall(r'^#include "([^"]+)"', text, re.M) if h.startswith(own)]

seconds = {}
try:
    for line in open(os.path.join(build, ".ninja_log")):
        if not line.startswith("#"):
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            seconds[output] = int(end) - int(start)
except OSError:
    pass

entries, files, seen = [], [], set()
only = {os.path.join(root, f) for f in os.environ.get("KESTREL_TIDY_FILES", "").split()}
def sources(entry):
    """(own source, its compile arguments) of an entry; a unit that compiles several files
    at once (CMake's unity build) gives each of its files with the unit's command."""
    path = os.path.join(entry["directory"], entry["file"])
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if path.startswith(own):
        return [(path, args)]
    if not re.search(r"/Unity/unity_[^/]*\.cxx$", path):
        return []
    unit = [os.path.join(entry["directory"], a) == path for a in args]
    return [(f, [f if is_unit else a for a, is_unit in zip(args, unit)])
            for f in re.findall(r'^#include "([^"]+)"', open(path).read(), re.M) if f.startswith(own)]

for entry, (path, args) in ((e, s) for e in json.load(open(os.path.join(build, "compile_commands.json"))) for s in sources(e)):
    if path in seen or (only and path not in only):
        continue
    seen.add(path)
    output = args[args.index("-o") + 1] if "-o" in args else "-"
    pch, kept, i = "-", [], 0
    while i < len(args):
        if args[i] == "-include" and i + 1 < len(args) and args[i + 1].endswith("/cmake_pch.hxx"):
            header = args[i + 1]
            pch = os.path.relpath(header + ".gch", build)
            for h in own_forced_headers(header):
                kept += ["-include", h]
            i += 2
            continue
        if args[i] != "-Winvalid-pch":
            kept.append(args[i])
        i += 1
    entries.append({"directory": entry["directory"], "file": path, "arguments": kept})
    command = hashlib.sha256(" ".join(kept).encode()).hexdigest()
    files.append((seconds.get(output, 1 << 30), f"{path}\t{output}\t{pch}\t{command}"))
json.dump(entries, open(out, "w"))
for _, line in sorted(files, key=lambda f: -f[0]):
    print(line)
PY
echo "clang-tidy: checking $(wc -l <"$tmp/files") files with $jobs jobs"

root_re=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|/]/\\&/g')
export build_dir
export header_filter="^$root_re/(src|tests)/"
export settings_key
settings_key=$({ clang-tidy-14 --version; cat .clang-tidy "$root/scripts/clang-tidy.sh" "$root/scripts/clang-tidy-groups.py"; } | sha256sum | cut -c1-64)

# -Wno-everything (in the runner): compiler warnings are the build's business (GCC,
# -Werror); here only the checks in .clang-tidy count. Files sharing a compile command are
# checked a few at a time through one generated source (see clang-tidy-groups.py); a
# group with any output is checked again file by file, and those runs decide.
status=0
python3 "$root/scripts/clang-tidy-groups.py" "$tmp/db" "$tmp/files" "$tmp" "$passed_dir" \
  "$header_filter" "$settings_key" "$jobs" "${KESTREL_TIDY_GROUP:-8}" >"$tmp/report" || status=$?
head -n 1 "$tmp/report"

if [ "$status" -ne 0 ]; then
  tail -n +2 "$tmp/report"
  echo "clang-tidy: FAILED (findings above)"
  exit 1
fi
echo "clang-tidy: no findings"
