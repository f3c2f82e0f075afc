#!/usr/bin/env bash
# Runs the loot_coin benchmark on a throwaway server loaded with the large database.
#   bench/loot_coin.sh BUILD_DIR [HOST] [NPC_COUNT]
exec "$(dirname "$0")/large_db.sh" "$1" loot_coin "${2:-127.0.0.2}" "${3:-70000}"
