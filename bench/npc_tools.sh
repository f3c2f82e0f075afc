#!/usr/bin/env bash
# Runs the npc_tools benchmark on a throwaway server loaded with the large database.
#   bench/npc_tools.sh BUILD_DIR [HOST] [NPC_COUNT]
exec "$(dirname "$0")/large_db.sh" "$1" npc_tools "${2:-127.0.0.2}" "${3:-70000}"
