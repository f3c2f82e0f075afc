#!/usr/bin/env bash
# Runs a benchmark program on a throwaway server loaded with the large database.
#   bench/large_db.sh BUILD_DIR PROGRAM [HOST] [NPC_COUNT]
# The program gets HOST USER PASSWORD DATABASE 3. The build folder is only read.
set -euo pipefail
build=$(cd "$1" && pwd)
program=$2
host=${3:-127.0.0.2}
count=${4:-70000}
src=$(cd "$(dirname "$0")/.." && pwd)
user=${QV_DB_USER:-quorvane}
pass=${QV_DB_PASSWORD:-qv-test-pass}

port_taken() { ss -Hltn "sport = :3306" 2>/dev/null | awk '{print $4}' | grep -qE "^(\[?::\]?|0\.0\.0\.0|\*|$1):3306$"; }
if port_taken "$host"; then
  echo "$host:3306 is taken by another server: give the benchmark a free loopback address as HOST" >&2
  exit 1
fi
# This run's server state lives in a folder of its own; only the server this run started is stopped.
state_dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-bench-$program.XXXXXX")
state="$state_dir/server"
trap '"$src/tests/db/server.sh" stop "$state"; rm -rf "$state_dir"' EXIT
"$src/tests/db/server.sh" start "$host" "$state" >"$state_dir/start.log" 2>&1 || {
  tail -n 5 "$state_dir/start.log" >&2
  echo "the benchmark's database server did not start on $host:3306: when another benchmark or server holds" \
    "the address, let it end or give this one a free loopback address as HOST" >&2
  exit 1
}
cat "$state_dir/start.log"
db=qv_bench_$program
client=(mariadb --no-defaults --host="$host" --user="$user" --password="$pass")
"${client[@]}" -e "DROP DATABASE IF EXISTS $db; CREATE DATABASE $db"
"${client[@]}" "$db" <"$src/tests/db/schema.sql"
python3 "$src/bench/make_large_db.py" "$count" | "${client[@]}" "$db"
# A benchmark may name a further generator of bench/ to run on the database (QV_BENCH_MORE_SQL).
if [ -n "${QV_BENCH_MORE_SQL:-}" ]; then
  python3 "$src/bench/$QV_BENCH_MORE_SQL" | "${client[@]}" "$db"
fi
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$build/odbc" QV_SOURCE_DIR="$src"
${QV_BENCH_WRAP:-} "$build/bench/$program" "$host" "$user" "$pass" "$db" 3
