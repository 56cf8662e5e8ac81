#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away PostgreSQL server for the tests, on 127.0.0.1 with its own data folder.
#   postgres-test-server.sh start DIR   creates the cluster, starts it and writes DIR/env
#   postgres-test-server.sh stop DIR    stops it
#   postgres-test-server.sh restart DIR starts a stopped one again on its data folder and port
# initdb refuses root: run as root, a system user of its own (no home, no shell) owns the
# data folder and runs the server; otherwise the current user does.
set -euo pipefail
cmd=${1:?start, stop or restart}
dir=$(realpath -m "${2:?data folder}")

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "$0")/test-server-lib.sh"

test_user=kestrel-pg-test

# The newest installed server version's programs.
bin=$(find /usr/lib/postgresql -mindepth 2 -maxdepth 2 -name bin -type d 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] && [ -x "$bin/initdb" ] || { echo "PostgreSQL's server programs are not installed (package postgresql)" >&2; exit 1; }

# as_server COMMAND...: runs a command as the user that owns the cluster.
as_server() {
  if [ "$(id -u)" = 0 ]; then runuser -u "$test_user" -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$dir/data/postmaster.pid" ] || return 0
  as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 20 stop >/dev/null 2>&1 || {
    # A server whose owner cannot be reached any more: its process goes.
    local pid
    pid=$(head -n 1 "$dir/data/postmaster.pid")
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/data/postmaster.pid"
  }
}

# launch PORT: starts the server on the data folder and waits until it answers.
launch() {
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -p $1 -c unix_socket_directories=$dir/socket -c max_connections=200 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null || { echo "PostgreSQL did not start:" >&2; cat "$dir/server.log" >&2; exit 1; }
}

case "$cmd" in
stop)
  stop
  ;;
start)
  stop
  rm -rf "$dir"
  mkdir -p "$dir/socket"
  chmod 755 "$dir"
  if [ "$(id -u)" = 0 ]; then
    id "$test_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user"
    chown "$test_user" "$dir" "$dir/socket"
  fi
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  # The password reaches initdb through a file only its owner reads.
  as_server sh -c "umask 077 && cat >'$dir/pwfile'" <<<"$password"
  as_server "$bin/initdb" -D "$dir/data" -U kestrel --pwfile="$dir/pwfile" -E UTF8 --locale=C.UTF-8 \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/pwfile"
  port=$(free_port 35432 35499 PostgreSQL)
  launch "$port"
  cat >"$dir/env" <<ENV
export KESTREL_TEST_PG_HOST=127.0.0.1
export KESTREL_TEST_PG_PORT=$port
export KESTREL_TEST_PG_USER=kestrel
export KESTREL_TEST_PG_PASSWORD=$password
ENV
  chmod 600 "$dir/env"
  ;;
restart)
  stop
  port=$(sed -n 's/^export KESTREL_TEST_PG_PORT=//p' "$dir/env")
  launch "$port"
  ;;
*)
  echo "usage: $0 start|stop|restart DIR" >&2
  exit 2
  ;;
esac
