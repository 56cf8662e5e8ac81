#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away MariaDB server for the tests, on 127.0.0.1 with its own data folder.
#   mariadb-test-server.sh start DIR   starts it and writes DIR/env (variables for the tests)
#   mariadb-test-server.sh stop DIR    stops it
#   mariadb-test-server.sh restart DIR starts a stopped one again on its data folder and port
set -euo pipefail
cmd=${1:?start or stop}
dir=$(realpath -m "${2:?data folder}")

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "$0")/test-server-lib.sh"

stop() { stop_pid_file "$dir/mariadb.pid"; }

# launch PORT: starts the server on the data folder and waits until it answers.
launch() {
  mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/mariadb.sock" --port="$1" \
    --bind-address=127.0.0.1 --user=root --pid-file="$dir/mariadb.pid" \
    --log-error="$dir/error.log" --skip-log-bin --innodb-buffer-pool-size=64M \
    --max-connections=200 >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    mariadb-admin --no-defaults -S "$dir/mariadb.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb-admin --no-defaults -S "$dir/mariadb.sock" -uroot ping >/dev/null 2>&1 \
    || { echo "MariaDB did not start:" >&2; cat "$dir/error.log" >&2; exit 1; }
}

case "$cmd" in
stop)
  stop
  ;;
start)
  stop
  rm -rf "$dir"
  mkdir -p "$dir"
  mariadb-install-db --no-defaults --datadir="$dir/data" --user=root \
    --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 \
    || { cat "$dir/install.log" >&2; exit 1; }
  port=$(free_port 33306 33399 MariaDB)
  launch "$port"
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  # Debian's fresh data folder has anonymous users that shadow a password user on 127.0.0.1.
  mariadb --no-defaults -S "$dir/mariadb.sock" -uroot <<SQL
DELETE FROM mysql.global_priv WHERE User = '';
FLUSH PRIVILEGES;
CREATE USER 'kestrel'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER 'kestrel'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'kestrel'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'kestrel'@'localhost' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  cat >"$dir/env" <<ENV
export KESTREL_TEST_MARIADB_HOST=127.0.0.1
export KESTREL_TEST_MARIADB_PORT=$port
export KESTREL_TEST_MARIADB_USER=kestrel
export KESTREL_TEST_MARIADB_PASSWORD=$password
export KESTREL_TEST_MARIADB_SOCKET=$dir/mariadb.sock
ENV
  chmod 600 "$dir/env"
  ;;
restart)
  stop
  port=$(sed -n 's/^export KESTREL_TEST_MARIADB_PORT=//p' "$dir/env")
  launch "$port"
  ;;
*)
  echo "usage: $0 start|stop|restart DIR" >&2
  exit 2
  ;;
esac
