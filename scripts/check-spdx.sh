#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file, build file or script of the repository does not name its licence
# in an SPDX line among its first two lines.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
while IFS= read -r file; do
  head -n 2 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || missing+=("$file")
done < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
           'fuzz/*.cpp' 'fuzz/*.h' '*CMakeLists.txt' '*.cmake' 'scripts/*.sh' 'scripts/*.py' .ci/run)
if [ "${#missing[@]}" -gt 0 ]; then
  printf 'no SPDX line: %s\n' "${missing[@]}" >&2
  exit 1
fi
