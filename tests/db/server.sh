#!/usr/bin/env bash
# Throwaway MariaDB server for the tests and the demo.
#   server.sh start HOST STATEFILE   start on HOST:3306, remember the folder in STATEFILE (a start that
#                                    fails leaves nothing behind)
#   server.sh restart HOST STATEFILE start that server again on its data (after it was killed)
#   server.sh stop STATEFILE         stop that server (by its own pid, resumed first if a test froze it) and
#                                    remove its folder
set -euo pipefail
: "${QV_DB_USER:=quorvane}"
: "${QV_DB_PASSWORD:=qv-test-pass}"

# What a start made, removed again when it fails: its server (by its own pid) and its folder.
dir=""
pid=""
undo_start() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  [ -z "$dir" ] || rm -rf "$dir"
}

# Makes the server's system tables in $dir/data.
install_db() {
  mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db --user="$(id -un)" >>"$dir/install.log" 2>&1
}

# Runs the server of $dir on HOST and waits until it answers.
launch() {
  local host=$1
  # Its temporary files stay in its own folder, out of reach of anything that cleans /tmp.
  mariadbd --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --bind-address="$host" --port=3306 \
    --socket="$dir/sock" --pid-file="$dir/pid" --user="$(id -un)" --log-error="$dir/error.log" \
    --skip-name-resolve --innodb-buffer-pool-size=256M --max-connections=500 >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    mariadb-admin --no-defaults -S "$dir/sock" -uroot ping >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  mariadb-admin --no-defaults -S "$dir/sock" -uroot ping >/dev/null || { tail -n 20 "$dir/error.log"; exit 1; }
}

restart() {
  local host=$1 state=$2
  dir=$(cat "$state")
  launch "$host"
  echo "database server on $host:3306 in $dir again"
}

start() {
  local host=$1 state=$2
  if [ -f "$state" ] && [ -f "$(cat "$state")/pid" ] && kill -0 "$(cat "$(cat "$state")/pid")" 2>/dev/null; then
    echo "database server already running in $(cat "$state")"; return 0
  fi
  dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-db.XXXXXX")
  trap undo_start EXIT
  # One more try when the first fails: two servers set up at the same moment have been seen to fail once.
  install_db || { rm -rf "$dir/data"; install_db; } || {
    { grep -E 'ERROR' "$dir/install.log" | tail -n 20 || true; }; tail -n 20 "$dir/install.log"; exit 1; }
  mkdir -p "$dir/tmp"
  launch "$host"
  mariadb --no-defaults -S "$dir/sock" -uroot -e "
    CREATE USER '$QV_DB_USER'@'%' IDENTIFIED BY '$QV_DB_PASSWORD';
    GRANT ALL ON *.* TO '$QV_DB_USER'@'%' WITH GRANT OPTION;"
  mkdir -p "$(dirname "$state")"
  echo "$dir" >"$state"
  trap - EXIT
  echo "database server on $host:3306 in $dir"
}

stop() {
  local state=$1 dir pid
  [ -f "$state" ] || return 0
  dir=$(cat "$state")
  if [ -f "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$dir" "$state"
}

case "${1:-}" in
  start) start "$2" "$3" ;;
  restart) restart "$2" "$3" ;;
  stop) stop "$2" ;;
  *) echo "usage: $0 start HOST STATEFILE | restart HOST STATEFILE | stop STATEFILE" >&2; exit 2 ;;
esac
