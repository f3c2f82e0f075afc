#!/usr/bin/env bash
# Runs the zone_loot benchmark on a throwaway server loaded with the large database.
#   bench/zone_loot.sh BUILD_DIR [HOST] [NPC_COUNT] [ZONE]
QV_BENCH_ZONE=${4:-qeynos2} exec "$(dirname "$0")/large_db.sh" "$1" zone_loot "${2:-127.0.0.2}" "${3:-70000}"
