#!/usr/bin/env bash
# Runs the merchant_editor benchmark on a throwaway server loaded with the large database and its merchants.
#   bench/merchant_editor.sh BUILD_DIR [HOST]
set -euo pipefail
build=$(cd "$1" && pwd)
host=${2:-127.0.0.2}
src=$(cd "$(dirname "$0")/.." && pwd)
state="$build/bench-dbserver.dir"
user=${QV_DB_USER:-quorvane}
pass=${QV_DB_PASSWORD:-qv-test-pass}
"$src/tests/db/server.sh" start "$host" "$state"
trap '"$src/tests/db/server.sh" stop "$state"' EXIT
db=qv_bench_merchant_editor
client=(mariadb --no-defaults --host="$host" --user="$user" --password="$pass")
"${client[@]}" -e "DROP DATABASE IF EXISTS $db; CREATE DATABASE $db"
"${client[@]}" "$db" <"$src/tests/db/schema.sql"
python3 "$src/bench/make_large_db.py" 2000 | "${client[@]}" "$db"
python3 "$src/bench/make_merchant_db.py" | "${client[@]}" "$db"
export QT_QPA_PLATFORM=offscreen ODBCSYSINI="$build/odbc" QV_SOURCE_DIR="$src"
"$build/bench/merchant_editor" "$host" "$user" "$pass" "$db" 3
