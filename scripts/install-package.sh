#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a Kestrel Debian package the way a user does on a clean Debian 12 machine (as
# root): apt fetches every dependency the package names, then the installed program must
# answer `kestrel --version` without a display and its desktop entry must be in place.
#   ./scripts/install-package.sh kestrel_0.1.0_amd64.deb
# --simulate installs nothing: apt plans the installation as on a machine with no package
# installed at all (an empty package status), so every dependency must come from the
# archive; the plan's last line is the package itself.
set -euo pipefail
simulate=false
if [ "${1:-}" = "--simulate" ]; then simulate=true; shift; fi
deb=${1:?usage: install-package.sh [--simulate] kestrel_VERSION_ARCH.deb}
case "$deb" in /*) ;; *) deb="$(pwd)/$deb" ;; esac
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if $simulate; then
  empty=$(mktemp)
  trap 'rm -f "$empty"' EXIT
  plan=$(apt-get install --simulate -o Dir::State::status="$empty" "$deb")
  grep -q '^Inst kestrel ' <<<"$plan"
  echo "A clean system installs kestrel with $(grep -c '^Inst ' <<<"$plan") packages."
  exit 0
fi
apt-get install -y -qq "$deb"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kestrel --version
desktop-file-validate /usr/share/applications/io.github.kestrel_db.Kestrel.desktop 2>/dev/null ||
  [ -f /usr/share/applications/io.github.kestrel_db.Kestrel.desktop ]
echo "Kestrel is installed: start it from the desktop's menu or with \`kestrel\`."
