#!/usr/bin/env bash
# A throwaway server that does not come up leaves nothing behind, neither a folder nor a running server: one that
# loses the bind of an address another server holds (HOST, the tests' own server), one whose data folder cannot be
# set up, one that came up but whose account could not be made, and a benchmark's that lost the race for its
# address after the address check.
#   server_failed_start.sh SOURCE_DIR HOST
set -uo pipefail
src=$(cd "$1" && pwd)
host=$2
free_host=127.99.0.${host##*.}  # an address of this test alone, beside the tests' own
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qv-failed-start.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

# Stand-ins: a data folder that cannot be set up; an account that cannot be made; every address found free.
mkdir -p "$tmp/no-install" "$tmp/no-account" "$tmp/all-free"
printf '#!/bin/sh\necho "Installation of system tables failed: disk full"\nexit 1\n' >"$tmp/no-install/mariadb-install-db"
printf '#!/bin/sh\necho "ERROR 1396 (HY000): Operation CREATE USER failed" >&2\nexit 1\n' >"$tmp/no-account/mariadb"
printf '#!/bin/sh\nexit 0\n' >"$tmp/all-free/ss"
chmod +x "$tmp"/*/*

# The ids of running servers with their data in the folder $1 (the bracket keeps grep from finding itself).
servers_in() {
  grep -lsaE -- "--datadi[r]=$1/" /proc/[0-9]*/cmdline | cut -d/ -f3
}

# case | stand-ins | command | address | a line the output must hold
cases=(
  "bind||server|$host|Address already in use"
  "install|no-install|server|$host|disk full"
  "account|no-account|server|$free_host|Operation CREATE USER failed"
  "bench|all-free|bench|$host|the benchmark's database server did not start on $host:3306"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name stand_ins command address expected <<<"$c"
  made=$tmp/$name
  mkdir -p "$made"
  path=$PATH
  [ -z "$stand_ins" ] || path=$tmp/$stand_ins:$PATH
  if [ "$command" = server ]; then
    out=$(env PATH="$path" TMPDIR="$made" "$src/tests/db/server.sh" start "$address" "$made/state" 2>&1)
  else
    out=$(env PATH="$path" TMPDIR="$made" "$src/bench/large_db.sh" "$tmp" grid_fill "$address" 2>&1)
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
  servers=$(servers_in "$made")
  if [ -n "$servers" ]; then
    echo "FAIL [$name]: the server of the failed start still runs"; failures=$((failures + 1))
    kill $servers
  fi
done
[ "$failures" = 0 ] && echo "a failed start leaves nothing behind"
exit $((failures > 0))
