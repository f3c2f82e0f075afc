#!/usr/bin/env bash
# Runs the spell_finder benchmark on a throwaway server loaded with the large database.
#   bench/spell_finder.sh BUILD_DIR [HOST] [NPC_COUNT]
exec "$(dirname "$0")/large_db.sh" "$1" spell_finder "${2:-127.0.0.2}" "${3:-70000}"
