#!/usr/bin/env bash
# Runs the zone_loot benchmark on a throwaway server loaded with the large database.
#   bench/zone_loot.sh BUILD_DIR [HOST] [NPC_COUNT] [ZONE]
set -euo pipefail
build=$(cd "$1" && pwd)
host=${2:-127.0.0.2}
count=${3:-70000}
zone=${4:-qeynos2}
src=$(cd "$(dirname "$0")/.." && pwd)
state="$build/bench-dbserver.dir"
user=${QV_DB_USER:-quorvane}
pass=${QV_DB_PASSWORD:-qv-test-pass}
"$src/tests/db/server.sh" start "$host" "$state"
trap '"$src/tests/db/server.sh" stop "$state"' EXIT
db=qv_bench_zone_loot
client=(mariadb --no-defaults --host="$host" --user="$user" --password="$pass")
"${client[@]}" -e "DROP DATABASE IF EXISTS $db; CREATE DATABASE $db"
"${client[@]}" "$db" <"$src/tests/db/schema.sql"
python3 "$src/bench/make_large_db.py" "$count" | "${client[@]}" "$db"
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$build/odbc" QV_SOURCE_DIR="$src"
${QV_BENCH_WRAP:-} "$build/bench/zone_loot" "$host" "$user" "$pass" "$db" "$zone" 3
