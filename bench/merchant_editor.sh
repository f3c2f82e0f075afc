#!/usr/bin/env bash
# Runs the merchant_editor benchmark on a throwaway server loaded with the large database and its merchants.
#   bench/merchant_editor.sh BUILD_DIR [HOST]
QV_BENCH_MORE_SQL=make_merchant_db.py exec "$(dirname "$0")/large_db.sh" "$1" merchant_editor "${2:-127.0.0.2}" 2000
