#!/usr/bin/env bash
# scripts/run ends every failing step with its own line naming the step and what to do (after the last lines of
# the step's log), and a non-zero exit. It runs on a temporary copy of the project's scripts, with stand-ins for
# the build, the database tools, ss and sox early on PATH (one of them made to fail), so the project's own .demo/
# and build/ stay untouched and no display is needed.
#   run_failures.sh SOURCE_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qv-run-failures.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"  # the read-only case runs as another user when this runs as root
failures=0

# A copy of the project as scripts/run sees it: the script itself, the demo's inputs and built programs.
make_copy() {
  local top=$1
  mkdir -p "$top/scripts" "$top/tests/db" "$top/demo" "$top/resources" "$top/build/app" "$top/bin"
  cp "$src/scripts/run" "$top/scripts/run"
  cat >"$top/scripts/build" <<'STUB'
#!/bin/sh
[ "$FAIL" = build ] && { echo "main.cpp:12: error: expected ';' before '}' token" >&2; exit 1; }
touch "$(dirname "$0")/../build/ran"
STUB
  printf 'CREATE TABLE t (i INT);\n' >"$top/tests/db/schema.sql"
  printf 'a reference file\n' >"$top/resources/races.txt"
  printf 'print("INSERT INTO t VALUES (1);")\n' >"$top/demo/make_demo.py"
  cat >"$top/build/app/Quorvane" <<'STUB'
#!/bin/sh
[ "$FAIL" = editor ] && { echo "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\"" >&2; exit 134; }
echo "editor started in $PWD"
STUB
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
trap 'rm -f "$sock" "$pid"; kill $!; exit 0' TERM
sleep 60 &
wait
STUB
  cat >"$top/bin/mariadb-admin" <<'STUB'
#!/bin/sh
for a; do case $a in -S) next=1 ;; *) [ -n "$next" ] && sock=$a; next= ;; esac; done
[ -e "$sock" ]
STUB
  # Statements given with -e are noted in statements.log.
  cat >"$top/bin/mariadb" <<'STUB'
#!/bin/sh
log="$(dirname "$0")/statements.log"
for a; do
  [ -n "$sql" ] && { echo "$a" >>"$log"; case $a in *"CREATE USER"*) [ "$FAIL" = account ] && {
    echo "ERROR 1396 (HY000) at line 2: Operation CREATE USER failed for 'quorvane'@'%'" >&2; exit 1; } ;; esac; exit 0; }
  [ "$a" = -e ] && sql=1
done
case "$(cat)" in *INSERT*) [ "$FAIL" = load ] && { echo "ERROR 1146 (42S02) at line 1: Table 'quorvane_demo.t' doesn't exist" >&2; exit 1; } ;; esac
exit 0
STUB
  # Port 3306 is free everywhere, or taken on all addresses.
  cat >"$top/bin/ss" <<'STUB'
#!/bin/sh
[ "$FAIL" = address ] && echo "LISTEN 0      80           0.0.0.0:3306      0.0.0.0:*"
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

# Runs the copy's scripts/run with FAIL=$2 and the display settings $3 (none of the caller's own).
run_copy() {
  local top=$1 step=$2 display=$3 as=()
  [ "$step" = readonly ] && [ "$(id -u)" = 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  (cd "$top" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $display PATH="$top/bin:$PATH" FAIL="$step" \
    "${as[@]}" "$top/scripts/run" 2>&1)
}

modes() { stat -c '%a %n' "$1/.demo" "$1/.demo/mysql" "$1/.demo/work" "$1/.demo/work/resources" 2>&1; }

# The user made the demo's folders read-only after a first run (as root, the run is made as nobody: root writes
# anyway).
make_read_only() {
  local top=$1
  run_copy "$top" none QT_QPA_PLATFORM=offscreen >/dev/null
  [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$top"
  chmod -R a-w "$top/.demo"
}

# fail step | display settings | expected exit | the last line of the output | further lines it must hold (| separated)
offscreen=QT_QPA_PLATFORM=offscreen
cases=(
  "nodisplay||1|^scripts/run: finding a display failed: .*'xvfb-run scripts/run'.*forwarded display.*QT_QPA_PLATFORM=offscreen$"
  "build|$offscreen|1|^scripts/run: the build failed: its messages are above; scripts/setup installs|error: expected ';'"
  "readonly|$offscreen|1|^scripts/run: preparing the editor's working folder .*/.demo/work failed: .*make .*/.demo writable|Permission denied"
  "sox|$offscreen|1|^scripts/run: making the theme music with sox failed: scripts/setup installs sox|last lines of .*sox.log|no handler for file extension"
  "address|$offscreen|1|^scripts/run: finding a free address for the demo database failed: .*stop the server that holds it, or put your own server's settings into .*/.demo/work/db.ini"
  "install|$offscreen|1|^scripts/run: setting up the demo database's folder with mariadb-install-db failed: scripts/setup installs mariadb-server|last lines of .*install.log|Installation of system tables failed: disk full"
  "server|$offscreen|1|^scripts/run: starting the demo database server \(mariadbd on 127.0.0.3[0-9]:3306\) failed: its log says why|last lines of .*error.log|Bind on TCP/IP port"
  "account|$offscreen|1|^scripts/run: creating the demo database's account failed: .*run scripts/run again|last lines of .*account.log|Operation CREATE USER failed"
  "load|$offscreen|1|^scripts/run: loading the demo database failed: .*run scripts/run again|last lines of .*load.log|Table 'quorvane_demo.t' doesn't exist"
  "editor|$offscreen|1|^scripts/run: running the editor failed: it ended with status 134; .*logfile.txt|Could not load the Qt platform plugin"
  "none|$offscreen|0|editor started in .*/.demo/work$|first run: about half a minute"
  "built|$offscreen|0|editor started in .*/.demo/work$|the editor and the connection tester are built"
  "xdisplay|DISPLAY=:99|0|editor started in .*/.demo/work$"
)
report() { echo "FAIL [$1]: $2; output:"; echo "$3"; failures=$((failures + 1)); }
for c in "${cases[@]}"; do
  IFS='|' read -r step display want_status last expected <<<"$c"
  top=$tmp/$step
  FAIL=$step make_copy "$top"
  before=""
  if [ "$step" = readonly ]; then
    make_read_only "$top"
    before=$(modes "$top")
  fi
  out=$(run_copy "$top" "$step" "$display")
  status=$?
  [ -n "${QV_SHOW:-}" ] && echo "--- $step:" && echo "$out"
  [ "$status" = "$want_status" ] || report "$step" "exit status $status, expected $want_status" "$out"
  grep -qE -- "$last" <<<"$(tail -n 1 <<<"$out")" || report "$step" "the last line is not \"$last\"" "$out"
  IFS='|' read -ra lines <<<"$expected"
  for line in "${lines[@]}"; do
    grep -q -- "$line" <<<"$out" || report "$step" "output lacks \"$line\"" "$out"
  done
  if [ "$want_status" = 0 ] && grep -qE "failed|WARN" <<<"$out"; then
    report "$step" "a run that works reports a failure or noise" "$out"
  fi
  if [ "$step" = built ] && grep -q "first run:" <<<"$out"; then
    report built "says \"first run\" with nothing to build" "$out"
  fi
  # Without a display nothing is built or made.
  if [ "$step" = nodisplay ] && { [ -e "$top/build/ran" ] || [ -e "$top/.demo" ]; }; then
    report nodisplay "it went on to build or make .demo" "$out"
  fi
  # The permissions the user set stay.
  if [ -n "$before" ] && [ "$(modes "$top")" != "$before" ]; then
    report "$step" "permissions changed from \"$before\" to \"$(modes "$top")\"" "$out"
  fi
  # Nothing of a demo server is left running.
  if [ -f "$top/.demo/mysql/pid" ] && kill -0 "$(cat "$top/.demo/mysql/pid")" 2>/dev/null; then
    report "$step" "the stand-in server is still running" "$out"
  fi
done

# A run after a failed account creation makes the account: the server's folder is there already.
top=$tmp/account
out=$(run_copy "$top" none "$offscreen")
[ "$(grep -c "CREATE USER" "$top/bin/statements.log")" = 2 ] && grep -q "editor started" <<<"$out" ||
  report "account, next run" "the account is not made again" "$out"

[ "$failures" = 0 ] && echo "scripts/run reports every failing step"
exit $((failures > 0))
