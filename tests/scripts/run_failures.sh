#!/usr/bin/env bash
# scripts/run says which step failed, with the last lines of its log, and ends non-zero. It runs on a
# temporary copy of the project's scripts, with stand-ins for the build, the database tools and sox
# early on PATH (one of them made to fail), so the project's own .demo/ and build/ stay untouched.
#   run_failures.sh SOURCE_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qv-run-failures.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

# A copy of the project as scripts/run sees it: the script itself, the demo's inputs and built programs.
make_copy() {
  local top=$1
  mkdir -p "$top/scripts" "$top/tests/db" "$top/demo" "$top/resources" "$top/build/app" "$top/bin"
  cp "$src/scripts/run" "$top/scripts/run"
  printf '#!/bin/sh\nexit 0\n' >"$top/scripts/build"
  printf 'CREATE TABLE t (i INT);\n' >"$top/tests/db/schema.sql"
  printf 'print("INSERT INTO t VALUES (1);")\n' >"$top/demo/make_demo.py"
  printf '#!/bin/sh\necho "editor started in $PWD"\n' >"$top/build/app/Quorvane"
  # Stand-ins: each does its work, or fails with a line of its own when FAIL names it.
  cat >"$top/bin/mariadb-install-db" <<'STUB'
#!/bin/sh
[ "$FAIL" = install ] && { echo "Installation of system tables failed: disk full"; exit 1; }
for a; do case $a in --datadir=*) mkdir -p "${a#--datadir=}/mysql" ;; esac; done
STUB
  cat >"$top/bin/mariadbd" <<'STUB'
#!/bin/sh
for a; do
  case $a in --log-error=*) log=${a#--log-error=} ;; --socket=*) sock=${a#--socket=} ;; --pid-file=*) pid=${a#--pid-file=} ;; esac
done
[ "$FAIL" = server ] && { echo "[ERROR] Can't start server: Bind on TCP/IP port: Address already in use" >>"$log"; exit 1; }
echo $$ >"$pid"
touch "$sock"
exec sleep 60
STUB
  cat >"$top/bin/mariadb-admin" <<'STUB'
#!/bin/sh
for a; do case $a in -S) next=1 ;; *) [ -n "$next" ] && sock=$a; next= ;; esac; done
[ -e "$sock" ]
STUB
  cat >"$top/bin/mariadb" <<'STUB'
#!/bin/sh
for a; do [ "$a" = -e ] && exit 0; done
case "$(cat)" in *INSERT*) [ "$FAIL" = load ] && { echo "ERROR 1146 (42S02) at line 1: Table 'quorvane_demo.t' doesn't exist" >&2; exit 1; } ;; esac
exit 0
STUB
  # A build folder that is up to date, for the run that has nothing to build.
  if [ "$FAIL" = built ]; then
    touch "$top/build/build.ninja"
    printf '#!/bin/sh\necho "ninja: no work to do."\n' >"$top/bin/cmake"
  fi
  cat >"$top/bin/sox" <<'STUB'
#!/bin/sh
[ "$FAIL" = sox ] && { echo "sox FAIL formats: no handler for file extension \`mp3'" >&2; exit 2; }
echo "sox WARN dither: harmless noise" >&2
echo mp3 >"$6"
STUB
  chmod +x "$top/scripts/"* "$top/build/app/Quorvane" "$top/bin/"*
}

# fail step | expected exit | lines the output must hold (| separated)
cases=(
  "install|1|mariadb-install-db failed|last lines of .*install.log|Installation of system tables failed: disk full"
  "sox|1|sox failed|last lines of .*sox.log|no handler for file extension"
  "server|1|starting the demo database server (mariadbd on 127.0.0.3[0-9]:3306) failed|Bind on TCP/IP port"
  "load|1|loading the demo database failed|last lines of .*load.log|Table 'quorvane_demo.t' doesn't exist"
  "none|0|first run: about half a minute|editor started in .*/.demo/work"
  "built|0|the editor and the connection tester are built|editor started in .*/.demo/work"
)
for c in "${cases[@]}"; do
  IFS='|' read -r step want_status expected <<<"$c"
  top=$tmp/$step
  FAIL=$step make_copy "$top"
  out=$(cd "$top" && env -u DISPLAY PATH="$top/bin:$PATH" FAIL="$step" "$top/scripts/run" 2>&1)
  status=$?
  [ -n "${QV_SHOW:-}" ] && echo "--- $step:" && echo "$out"
  if [ "$status" != "$want_status" ]; then
    echo "FAIL [$step]: exit status $status, expected $want_status; output:"; echo "$out"; failures=$((failures + 1))
  fi
  IFS='|' read -ra lines <<<"$expected"
  for line in "${lines[@]}"; do
    if ! grep -q -- "$line" <<<"$out"; then
      echo "FAIL [$step]: output lacks \"$line\"; output:"; echo "$out"; failures=$((failures + 1))
    fi
  done
  if [ "$want_status" = 0 ] && grep -qE "failed|WARN" <<<"$out"; then
    echo "FAIL [$step]: a run that works reports a failure or noise:"; echo "$out"; failures=$((failures + 1))
  fi
  if [ "$step" = built ] && grep -q "first run:" <<<"$out"; then
    echo "FAIL [built]: says \"first run\" with nothing to build:"; echo "$out"; failures=$((failures + 1))
  fi
  # Nothing of a demo server is left running.
  if [ -f "$top/.demo/mysql/pid" ] && kill -0 "$(cat "$top/.demo/mysql/pid")" 2>/dev/null; then
    echo "FAIL [$step]: the stand-in server is still running"; failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "scripts/run reports every failing step"
exit $((failures > 0))
