# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the test-server scripts (sourced, not run).

# stop_pid_file FILE: stops the process whose id FILE holds (gently, then by force) and
# removes FILE. Nothing happens when FILE does not exist.
stop_pid_file() {
  local file=$1 pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$file"
}

# free_port FIRST LAST NAME: prints the first port in FIRST..LAST nobody listens on at
# 127.0.0.1; fails with a message naming NAME when all are taken.
free_port() {
  local first=$1 last=$2 name=$3 p
  for p in $(seq "$first" "$last"); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return 0; }
  done
  echo "no free port for $name" >&2
  return 1
}
