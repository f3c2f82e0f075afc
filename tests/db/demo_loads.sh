#!/usr/bin/env bash
# The demo database loads whole in strict mode: the schema, then every row of demo/make_demo.py.
#   demo_loads.sh HOST
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
client=(mariadb --no-defaults --host="$1" --user="${QV_DB_USER:-quorvane}" --password="${QV_DB_PASSWORD:-qv-test-pass}")
"${client[@]}" -e "DROP DATABASE IF EXISTS t_demo_loads; CREATE DATABASE t_demo_loads"
"${client[@]}" t_demo_loads <"$src/tests/db/schema.sql"
python3 "$src/demo/make_demo.py" | "${client[@]}" t_demo_loads
"${client[@]}" -e "DROP DATABASE t_demo_loads"
