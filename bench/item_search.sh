#!/usr/bin/env bash
# Runs the item_search benchmark on a throwaway server loaded with the large database and a large items table.
#   bench/item_search.sh BUILD_DIR [HOST] [NPC_COUNT]
QV_BENCH_MORE_SQL="make_large_items.py" exec "$(dirname "$0")/large_db.sh" "$1" item_search "${2:-127.0.0.2}" "${3:-70000}"
