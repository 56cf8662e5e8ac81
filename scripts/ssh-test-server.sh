#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away SSH server for the tests, on 127.0.0.1 at a free port, with its own
# configuration, host key and authorized keys in DIR (the system's SSH settings and the
# user's ~/.ssh are not read or changed).
#   ssh-test-server.sh start DIR   makes the keys, starts the server and writes DIR/env
#   ssh-test-server.sh stop DIR    stops it, with the sessions it serves
#   ssh-test-server.sh restart DIR starts a stopped one again on its port and keys
# The tests sign in as the user who runs the server. Only root's sshd can check passwords;
# when run as root, a system user of its own (no home, no shell) with a fresh random
# password serves the password sign-in, and it signs in with the keys as well.
set -euo pipefail
cmd=${1:?start, stop or restart}
dir=$(realpath -m "${2:?server folder}")

# shellcheck source=scripts/test-server-lib.sh
. "$(dirname "$0")/test-server-lib.sh"

sshd=/usr/sbin/sshd
test_user=kestrel-ssh-test

# descendants PID: the processes PID started, and theirs.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

# stop: the server and the per-connection processes it started (they outlive a stopped
# listener otherwise, and keep tunnels open).
stop() {
  [ -f "$dir/sshd.pid" ] || return 0
  local sessions
  sessions=$(descendants "$(cat "$dir/sshd.pid")")
  # shellcheck disable=SC2086
  [ -z "$sessions" ] || kill -KILL $sessions 2>/dev/null || true
  stop_pid_file "$dir/sshd.pid"
}

# launch PORT: starts the server and waits until it accepts connections.
launch() {
  sed -i "s/^Port .*/Port $1/" "$dir/sshd_config"
  "$sshd" -f "$dir/sshd_config" -E "$dir/sshd.log"
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "sshd did not start:" >&2
  cat "$dir/sshd.log" >&2
  exit 1
}

case "$cmd" in
stop)
  stop
  ;;
start)
  stop
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 755 "$dir"
  ssh-keygen -q -t ed25519 -N '' -C kestrel-test-host -f "$dir/host_ed25519"
  ssh-keygen -q -t ed25519 -N '' -C kestrel-test-host2 -f "$dir/other_host_ed25519"
  ssh-keygen -q -t ed25519 -N '' -C kestrel-test -f "$dir/client_key"
  passphrase=$(head -c 9 /dev/urandom | od -An -tx1 | tr -d ' \n')
  ssh-keygen -q -t ed25519 -N "$passphrase" -C kestrel-test-pp -f "$dir/client_key_pp"
  ssh-keygen -q -t ed25519 -N '' -C kestrel-test-stranger -f "$dir/stranger_key"
  cat "$dir/client_key.pub" "$dir/client_key_pp.pub" >"$dir/authorized_keys"
  chmod 644 "$dir/authorized_keys"
  user=$(id -un)
  password=""
  if [ "$(id -u)" = 0 ]; then
    id "$test_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user"
    # One user serves every server started from the same test run: a server started by a test
    # keeps the password the test command's server set (the environment has it).
    password=${KESTREL_TEST_SSH_PASSWORD:-}
    if [ -z "$password" ]; then
      password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
      echo "$test_user:$password" | chpasswd
    fi
    user=$test_user
    mkdir -p /run/sshd
  fi
  cat >"$dir/sshd_config" <<CONF
Port 22
ListenAddress 127.0.0.1
HostKey $dir/host_ed25519
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/authorized_keys
StrictModes no
UsePAM no
PasswordAuthentication yes
KbdInteractiveAuthentication no
PermitRootLogin no
AllowUsers $user
AllowTcpForwarding local
PermitOpen 127.0.0.1:*
X11Forwarding no
PrintMotd no
ClientAliveInterval 5
LogLevel ERROR
CONF
  port=$(free_port 32222 32299 SSH)
  launch "$port"
  cat >"$dir/env" <<ENV
export KESTREL_TEST_SSH_HOST=127.0.0.1
export KESTREL_TEST_SSH_PORT=$port
export KESTREL_TEST_SSH_USER=$user
export KESTREL_TEST_SSH_PASSWORD=$password
export KESTREL_TEST_SSH_KEY=$dir/client_key
export KESTREL_TEST_SSH_KEY_PASSPHRASE_FILE=$dir/client_key_pp
export KESTREL_TEST_SSH_KEY_PASSPHRASE=$passphrase
export KESTREL_TEST_SSH_STRANGER_KEY=$dir/stranger_key
export KESTREL_TEST_SSH_HOST_KEY=$dir/host_ed25519.pub
export KESTREL_TEST_SSH_OTHER_HOST_KEY=$dir/other_host_ed25519.pub
export KESTREL_TEST_SSH_DIR=$dir
ENV
  chmod 600 "$dir/env"
  ;;
restart)
  stop
  port=$(sed -n 's/^export KESTREL_TEST_SSH_PORT=//p' "$dir/env")
  launch "$port"
  ;;
*)
  echo "usage: $0 start|stop|restart DIR" >&2
  exit 2
  ;;
esac
