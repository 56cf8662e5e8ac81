#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks installing and packaging from an existing build (default build/test): installs into
# a temporary prefix, runs the installed program without a display, validates the desktop
# entry and the AppStream metainfo, checks that the manual page shows every option --help
# lists, builds the Debian package, checks its contents and the dependencies in its control
# file, and runs lintian on it: any error or warning fails, but for the tags named below.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
app_id=io.github.kestrel_db.Kestrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

./scripts/check-spdx.sh || fail "a file lacks its licence line"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/kestrel share/applications/$app_id.desktop share/icons/hicolor/scalable/apps/$app_id.svg \
            share/metainfo/$app_id.metainfo.xml share/man/man1/kestrel.1.gz share/doc/kestrel/copyright \
            share/doc/kestrel/changelog.gz; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kestrel" --version)
[[ "$version" =~ ^Kestrel\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "unexpected --version output: $version"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null

# The manual page is made from --help: every option --help lists shows in it.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/kestrel" --help)
page=$(LC_ALL=C MANWIDTH=200 man -l "$prefix/share/man/man1/kestrel.1.gz" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS"; do
  grep -q "^$section" <<<"$page" || fail "the manual page lacks its $section section"
done
options=$(grep -oE '(^|[ ,])--?[a-z][a-z-]*' <<<"$help" | tr -d ' ,' | sort -u)
[ -n "$options" ] || fail "--help lists no option"
for option in $options; do
  grep -qF -- "$option" <<<"$page" || fail "the manual page lacks $option"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
debs=("$work"/package/kestrel_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
# From the linked libraries (shlibdeps) and the plug-ins the program loads.
for needed in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqscintilla2-qt6 libsqlite3 libmariadb3 libqt6keychain \
              libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc libqt6sql6-ibase libqt6sql6-psql qt6-qpa-plugins; do
  [[ ", $depends" == *", $needed"* ]] || fail "Depends lacks $needed: $depends"
done
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/kestrel ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
for file in ./usr/share/man/man1/kestrel.1.gz ./usr/share/doc/kestrel/copyright ./usr/share/doc/kestrel/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done

# lintian as a distribution's packager runs it. Tags let through, and why:
#   none: the package passes whole (lintian's note that it runs as root, in CI, is no tag)
allowed=""
lintian --fail-on error,warning --tag-display-limit 0 ${allowed:+--suppress-tags "$allowed"} "$deb" \
  || fail "lintian found errors or warnings in $(basename "$deb")"
echo "$(basename "$deb"): Depends: $depends"
