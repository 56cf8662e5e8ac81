#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Kestrel builds, runs and tests with (only those missing);
# --test adds the test tools and servers, --screenshot the virtual X server of the screenshot,
# --package the tools that make the Debian package.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libqt6sql6-sqlite libqt6sql6-odbc libqt6sql6-ibase libqt6sql6-psql
  libqscintilla2-qt6-dev libzip-dev zlib1g-dev nlohmann-json3-dev qtkeychain-qt6-dev libsqlite3-dev libmariadb-dev libpq-dev
  libssh-dev
  tdsodbc mariadb-client postgresql-client help2man libjs-chart.js
)
if [ "${1:-}" = "--test" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev mariadb-server mariadb-client sqlite3 clang-tidy-14
    clang-14 libclang-rt-14-dev
    firebird3.0-server firebird3.0-utils postgresql python3 desktop-file-utils appstream dpkg-dev file qt6-declarative-dev
    lintian man-db openssh-server openssh-client)
fi
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev file lintian)
fi
if [ "${1:-}" = "--screenshot" ]; then
  packages+=(xvfb xauth qt6-qpa-plugins fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
