#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks installing and packaging from an existing build (default build/test): installs into
# a temporary prefix, runs the installed program without a display, validates the desktop
# entry and the AppStream metainfo, builds the Debian package and checks its contents and the
# dependencies in its control file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
app_id=io.github.kestrel_db.Kestrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/kestrel share/applications/$app_id.desktop share/icons/hicolor/scalable/apps/$app_id.svg \
            share/metainfo/$app_id.metainfo.xml; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kestrel" --version)
[[ "$version" =~ ^Kestrel\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "unexpected --version output: $version"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
debs=("$work"/package/kestrel_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
# From the linked libraries (shlibdeps) and the plug-ins the program loads.
for needed in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqscintilla2-qt6 libsqlite3 libmariadb3 libqt6keychain \
              libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc libqt6sql6-ibase qt6-qpa-plugins; do
  [[ ", $depends" == *", $needed"* ]] || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/kestrel ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
echo "$(basename "$deb"): Depends: $depends"
