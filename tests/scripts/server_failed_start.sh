#!/usr/bin/env bash
# A throwaway server that does not come up leaves no folder behind: one that loses the bind of an address another
# server holds (HOST, the tests' own server), one whose data folder cannot be set up, and a benchmark's that lost
# the race for its address after the address check.
#   server_failed_start.sh SOURCE_DIR HOST
set -uo pipefail
src=$(cd "$1" && pwd)
host=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qv-failed-start.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

# Stand-ins: a data folder that cannot be set up; an address check that finds every address free.
mkdir -p "$tmp/no-install" "$tmp/all-free"
printf '#!/bin/sh\necho "Installation of system tables failed: disk full"\nexit 1\n' >"$tmp/no-install/mariadb-install-db"
printf '#!/bin/sh\nexit 0\n' >"$tmp/all-free/ss"
chmod +x "$tmp/no-install/"* "$tmp/all-free/"*

# case | stand-ins | command | a line the output must hold
cases=(
  "bind||server|Address already in use"
  "install|no-install|server|disk full"
  "bench|all-free|bench|the benchmark's database server did not start on $host:3306"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name stand_ins command expected <<<"$c"
  made=$tmp/$name
  mkdir -p "$made"
  path=$PATH
  [ -z "$stand_ins" ] || path=$tmp/$stand_ins:$PATH
  if [ "$command" = server ]; then
    out=$(env PATH="$path" TMPDIR="$made" "$src/tests/db/server.sh" start "$host" "$made/state" 2>&1)
  else
    out=$(env PATH="$path" TMPDIR="$made" "$src/bench/large_db.sh" "$tmp" grid_fill "$host" 2>&1)
  fi
  status=$?
  left=$(ls -A "$made")
  if [ "$status" = 0 ]; then
    echo "FAIL [$name]: the start succeeded:"; echo "$out"; failures=$((failures + 1))
  fi
  if ! grep -q "$expected" <<<"$out"; then
    echo "FAIL [$name]: output lacks \"$expected\":"; echo "$out"; failures=$((failures + 1))
  fi
  if [ -n "$left" ]; then
    echo "FAIL [$name]: left behind in the temporary folder: $left"; failures=$((failures + 1))
  fi
  if pgrep -f -- "--datadir=$made/" >/dev/null; then
    echo "FAIL [$name]: a server of the failed start still runs"; failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "a failed start leaves nothing behind"
exit $((failures > 0))
