#!/usr/bin/env bash
# Runs a benchmark program on a throwaway server loaded with the large database.
#   bench/large_db.sh BUILD_DIR PROGRAM [HOST] [NPC_COUNT]
# The program gets HOST USER PASSWORD DATABASE 3.
set -euo pipefail
build=$(cd "$1" && pwd)
program=$2
host=${3:-127.0.0.2}
count=${4:-70000}
src=$(cd "$(dirname "$0")/.." && pwd)
state="$build/bench-dbserver.dir"
user=${QV_DB_USER:-quorvane}
pass=${QV_DB_PASSWORD:-qv-test-pass}
"$src/tests/db/server.sh" start "$host" "$state"
trap '"$src/tests/db/server.sh" stop "$state"' EXIT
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
