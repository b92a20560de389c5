#!/bin/sh
# The headless server under a loop of requests of every kind (pages, scripts with and without
# brotli, commands that answer, fail and are unknown, refusals), then stopped as a person stops
# it. Built with the sanitizers, the leak checker reports at that exit whatever a request left
# behind, and the exit status says so. Usage: headless_load.sh <bin dir>
set -eu
BIN=$1
ROUNDS=150
WORK=$(mktemp -d)
PID=""
trap '[ -n "$PID" ] && kill $PID 2>/dev/null; rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; cat "$WORK/err" 2>/dev/null; exit 1; }

export XDG_DATA_HOME="$WORK/data" TARNWICK_RESOURCES="$WORK/no-resources" TARNWICK_TOKEN=tok123
"$BIN/tarnwick" --headless --port 0 >"$WORK/out" 2>"$WORK/err" &
PID=$!
for _ in $(seq 1 200); do [ -s "$WORK/out" ] && break; sleep 0.05; done
PORT=$(head -n 1 "$WORK/out" | sed -n 's|^listening on http://127.0.0.1:\([0-9]*\)/$|\1|p')
[ -n "$PORT" ] || fail "no listening line: $(cat "$WORK/out")"
BASE="http://127.0.0.1:$PORT"
SCRIPT=$(curl -s -H 'x-tarnwick-token: tok123' "$BASE/" | sed -n 's|.*src="\(/assets/index-[^"]*\.js\)".*|\1|p' | head -n 1)
[ -n "$SCRIPT" ] || fail "no entry script in the start page"

# Each curl keeps one connection alive across its addresses, as a browser does; the bodies go
# to its standard output, which is thrown away.
repeat() { i=0; while [ $i -lt $ROUNDS ]; do printf ' %s' "$@"; i=$((i + 1)); done; }
load() {
  curl -s -H 'x-tarnwick-token: tok123' $(repeat "$BASE/" "$BASE$SCRIPT" "$BASE/sim.html" "$BASE/no/such/file")
  curl -s -H 'x-tarnwick-token: tok123' -H 'Accept-Encoding: br' $(repeat "$BASE$SCRIPT" "$BASE/")
  curl -s -H 'x-tarnwick-token: tok123' -H 'Range: bytes=10-99' $(repeat "$BASE$SCRIPT")
  curl -s -X POST -H 'x-tarnwick-token: tok123' -H 'Content-Type: application/json' \
    --data '{}' $(repeat "$BASE/ipc/library_status" "$BASE/ipc/list_states" "$BASE/ipc/no_such_command")
  curl -s $(repeat "$BASE/" "$BASE/ipc/library_status")
}
load >/dev/null
code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'x-tarnwick-token: tok123' \
  -H 'Content-Type: application/json' --data '{}' "$BASE/ipc/library_status")
[ "$code" = 200 ] || fail "library_status after the loop answered $code"

kill -TERM $PID
status=0
wait $PID || status=$?
PID=""
[ "$status" = 0 ] || fail "the server exited with status $status after the loop"
if grep -q 'LeakSanitizer\|AddressSanitizer' "$WORK/err"; then fail "the sanitizers reported"; fi
echo "ok: $((ROUNDS * 14 + 1)) requests, clean exit"
