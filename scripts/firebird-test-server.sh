#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away Firebird server for the tests, on 127.0.0.1 with its own lock folder and a
# fresh database file. It runs Debian's firebird3.0-server binary directly (as root) and
# logs in as SYSDBA with the password the package generated.
#   firebird-test-server.sh start DIR   starts it and writes DIR/env (variables for the tests)
#   firebird-test-server.sh stop DIR    stops it
set -euo pipefail
cmd=${1:?start or stop}
dir=$(realpath -m "${2:?data folder}")
server=/usr/sbin/firebird
password_file=/etc/firebird/3.0/SYSDBA.password

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "$0")/test-server-lib.sh"

stop() { stop_pid_file "$dir/firebird.pid"; }

case "$cmd" in
stop)
  stop
  ;;
start)
  [ -x "$server" ] || { echo "Firebird server not installed (firebird3.0-server)" >&2; exit 1; }
  command -v isql-fb >/dev/null || { echo "isql-fb not installed (firebird3.0-utils)" >&2; exit 1; }
  [ -r "$password_file" ] || { echo "cannot read $password_file (run as root)" >&2; exit 1; }
  password=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$password_file")
  [ -n "$password" ] || { echo "no ISC_PASSWORD in $password_file" >&2; exit 1; }
  stop
  rm -rf "$dir"
  mkdir -p "$dir/lock"
  port=$(free_port 33050 33099 Firebird)
  FIREBIRD_LOCK="$dir/lock" "$server" -p "$port" -el "$dir/lock" >"$dir/server.log" 2>&1 &
  echo $! >"$dir/firebird.pid"
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
  done
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null \
    || { echo "Firebird did not start:" >&2; cat "$dir/server.log" >&2; stop; exit 1; }
  database="$dir/test.fdb"
  echo "CREATE DATABASE '127.0.0.1/$port:$database' USER 'SYSDBA' PASSWORD '$password';" \
    | isql-fb -q >"$dir/create.log" 2>&1 \
    || { echo "cannot create the test database:" >&2; cat "$dir/create.log" >&2; stop; exit 1; }
  cat >"$dir/env" <<ENV
export KESTREL_TEST_FIREBIRD_HOST=127.0.0.1
export KESTREL_TEST_FIREBIRD_PORT=$port
export KESTREL_TEST_FIREBIRD_USER=SYSDBA
export KESTREL_TEST_FIREBIRD_PASSWORD=$password
export KESTREL_TEST_FIREBIRD_DATABASE=$database
ENV
  chmod 600 "$dir/env"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
