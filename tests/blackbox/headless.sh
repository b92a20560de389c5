#!/bin/sh
# Black-box run of the real executables: start-up without any pack, the headless listener and
# twpipe. Usage: headless.sh <bin dir>
set -eu
BIN=$1
WORK=$(mktemp -d)
PID=""
trap '[ -n "$PID" ] && kill $PID 2>/dev/null; rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export XDG_DATA_HOME="$WORK/data" TARNWICK_RESOURCES="$WORK/no-resources" TARNWICK_TOKEN=tok123
"$BIN/tarnwick" --headless --port 0 >"$WORK/out" 2>"$WORK/err" &
PID=$!
for _ in $(seq 1 100); do [ -s "$WORK/out" ] && break; sleep 0.05; done
LINE=$(head -n 1 "$WORK/out")
PORT=$(echo "$LINE" | sed -n 's|^listening on http://127.0.0.1:\([0-9]*\)/$|\1|p')
[ -n "$PORT" ] || fail "first line was '$LINE'"
grep -qx "free pack unavailable: no free pack bundled" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
LOGIN=$(sed -n 2p "$WORK/out")
echo "$LOGIN" | grep -Eq "^http://127\.0\.0\.1:$PORT/\?token=[0-9a-f]{48}$" || fail "second line was '$LOGIN'"

code=$(curl -s -o "$WORK/body" -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
  -H 'x-tarnwick-token: tok123' --data '{"year":2026}' "http://127.0.0.1:$PORT/ipc/open_pack")
[ "$code" = 400 ] || fail "open_pack answered $code"
[ "$(cat "$WORK/body")" = '"The pack isn'"'"'t downloaded yet"' ] || fail "open_pack body $(cat "$WORK/body")"

code=$(curl -s -o /dev/null -w '%{http_code}' -X POST --data '{}' "http://127.0.0.1:$PORT/ipc/open_pack")
[ "$code" = 403 ] || fail "no token answered $code"

# Bound to 127.0.0.1 only: another loopback address of this machine does not answer.
if curl -s -m 2 -o /dev/null "http://127.0.0.2:$PORT/"; then fail "answered on 127.0.0.2"; fi

# Pages only for the browser that opened the one-time address: it trades the address for a
# cookie once and is sent on to the clean address.
code=$(curl -s -o "$WORK/body" -w '%{http_code}' "http://127.0.0.1:$PORT/")
[ "$code" = 403 ] || fail "a page without the cookie answered $code"
grep -q tok123 "$WORK/body" && fail "the sign-in page shows the token"
curl -s -D - -o /dev/null "$LOGIN" | tr -d '\r' >"$WORK/login"
grep -qix 'location: /' "$WORK/login" || fail "no redirect to the clean address: $(cat "$WORK/login")"
COOKIE=$(sed -n 's/^[Ss]et-[Cc]ookie: \([^;]*\);.*HttpOnly; SameSite=Strict.*$/\1/p' "$WORK/login")
echo "$COOKIE" | grep -Eqx "tarnwick-$PORT=[0-9a-f]{48}" || fail "cookie '$COOKIE'"
code=$(curl -s -o /dev/null -w '%{http_code}' "$LOGIN")
[ "$code" = 403 ] || fail "the one-time address worked twice ($code)"
# The cookie loads pages but runs no command, neither as a cookie nor as the token header.
code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' -b "$COOKIE" \
  --data '{}' "http://127.0.0.1:$PORT/ipc/library_status")
[ "$code" = 403 ] || fail "a command with the cookie answered $code"
code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
  -H "x-tarnwick-token: ${COOKIE#*=}" --data '{}' "http://127.0.0.1:$PORT/ipc/library_status")
[ "$code" = 403 ] || fail "a command with the cookie's value as the token answered $code"
code=$(curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json' \
  -H 'x-tarnwick-token: tok123' -H 'Origin: http://127.0.0.1:1' --data '{}' \
  "http://127.0.0.1:$PORT/ipc/library_status")
[ "$code" = 403 ] || fail "a command from another origin answered $code"

# The page's inline script hash as openssl computes it is in the page policy.
curl -s -b "$COOKIE" -D "$WORK/headers" -o "$WORK/index.html" "http://127.0.0.1:$PORT/"
SCRIPT=$(sed -n 's|.*<script>\(.*\)</script>.*|\1|p' "$WORK/index.html" | head -n 1)
HASH=$(printf '%s' "$SCRIPT" | openssl dgst -sha256 -binary | base64)
grep -i '^content-security-policy:' "$WORK/headers" | grep -qF "'sha256-$HASH'" || fail "hash $HASH not in the policy"

kill $PID; wait $PID 2>/dev/null || true; PID=""

# twpipe: the same table and convention.
OUT=$("$BIN/twpipe" invoke open_pack '{"year":"2026"}' 2>&1) && fail "twpipe accepted a text year"
echo "$OUT" | grep -q 'expected an integer from 0 to 65535' || fail "twpipe said '$OUT'"
OUT=$("$BIN/twpipe" invoke Open_Pack 2>&1) && fail "twpipe accepted Open_Pack"
echo "$OUT" | grep -qx 'Command Open_Pack not found' || fail "twpipe said '$OUT'"
# twpipe plan-pdf reads its file with the same bounded reader: a deep file is refused (status 1,
# no crash) and a malformed one names its line and column.
head -c 30000 /dev/zero | tr '\0' '[' >"$WORK/deep.json"
set +e
OUT=$("$BIN/twpipe" plan-pdf "$WORK/deep.json" "$WORK/deep.pdf" 2>&1)
rc=$?
set -e
[ $rc -eq 1 ] || fail "plan-pdf on 30,000 brackets ended with status $rc"
echo "$OUT" | grep -qF 'The plan is nested too deeply.' || fail "plan-pdf said '$OUT'"
printf '{\n  "title": "x",\n  "phases": [1, }\n' >"$WORK/bad.json"
OUT=$("$BIN/twpipe" plan-pdf "$WORK/bad.json" "$WORK/bad.pdf" 2>&1) && fail "plan-pdf accepted bad JSON"
echo "$OUT" | grep -qF 'The plan is not valid JSON (line 3, column 17).' || fail "plan-pdf said '$OUT'"
[ ! -e "$WORK/deep.pdf" ] && [ ! -e "$WORK/bad.pdf" ] || fail "a refused plan wrote a file"
echo "headless black-box: ok"
