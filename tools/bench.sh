#!/bin/sh
# Runs every benchmark executable of a build and the start-up timing; prints the figures.
set -eu
BUILD=${1:-build}
for b in "$BUILD"/bench/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2s 2>/dev/null || "$b"
done
for s in tests/bench/*.sh; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  sh "$s" "$BUILD"
done
