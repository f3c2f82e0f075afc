#!/usr/bin/env bash
# Runs the spawn_find benchmark on a throwaway server loaded with the large database, where every fifth spawn
# group gets more members and spawn points.
#   bench/spawn_find.sh BUILD_DIR [HOST] [NPC_COUNT]
QV_BENCH_MORE_SQL=more_spawns_large.py exec "$(dirname "$0")/large_db.sh" "$1" spawn_find "${2:-127.0.0.2}" "${3:-70000}"
