#!/bin/sh
# Start-up to "listening" in headless mode with the free pack: median of runs, in milliseconds,
# and the same for the bare process (usage text) as the floor.
set -eu
BUILD=${1:-build}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
runs=15
: > "$WORK/t"
for _ in $(seq 1 $runs); do
  start=$(date +%s%N)
  "$BUILD/bin/tarnwick" --headless > "$WORK/out" 2>/dev/null &
  pid=$!
  while ! grep -q listening "$WORK/out" 2>/dev/null; do :; done
  end=$(date +%s%N)
  kill $pid; wait $pid 2>/dev/null || true
  echo $(( (end - start) / 1000 )) >> "$WORK/t"
done
med=$(sort -n "$WORK/t" | sed -n "$(( (runs + 1) / 2 ))p")
: > "$WORK/f"
for _ in $(seq 1 $runs); do
  start=$(date +%s%N)
  "$BUILD/bin/tarnwick" --bogus >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 )) >> "$WORK/f"
done
floor=$(sort -n "$WORK/f" | sed -n "$(( (runs + 1) / 2 ))p")
pack=$(ls -l "$BUILD/bin/resources/free-2026.sqlite" 2>/dev/null | awk '{print $5}')
echo "headless start-up to listening: median ${med} us over $runs runs (free pack ${pack:-missing} bytes)"
echo "bare process start and exit:     median ${floor} us"
