#!/bin/sh
# Runs every benchmark executable of a build, the start-up timing and the web interface's
# benchmarks, and prints their figures; then every aim with its peer and ratio in one table.
# A benchmark that fails ends the run with its name and exit status: no figure is quietly
# left out or measured some other way.
set -eu
BUILD=${1:-build}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
: > "$WORK/aims"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# run NAME COMMAND...: the command's output is shown as it comes and kept for the table.
run() {
  name=$1
  shift
  echo "== $name"
  { "$@" 2>&1; echo $? > "$WORK/rc"; } | tee "$WORK/out"
  rc=$(cat "$WORK/rc")
  if [ "$rc" != 0 ]; then
    echo "bench.sh: $name failed with exit status $rc" >&2
    exit 1
  fi
  # Colour codes of the console reporters may sit in front of a line.
  sed 's/\x1b\[[0-9;]*m//g' "$WORK/out" | grep '^AIM	' >> "$WORK/aims" || true
}

for b in "$BUILD"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  case $(basename "$b") in
    # The typesetting, plan document and headless memory benchmarks have their own drivers; the
    # others are libbenchmark programs, which take the seconds per benchmark as a bare number.
    typeset_bench | plan_cases_bench | headless_memory_bench) run "$(basename "$b")" "$b" ;;
    *) run "$(basename "$b")" "$b" --benchmark_min_time=0.2 ;;
  esac
done
for s in tests/bench/*.sh; do
  [ -f "$s" ] || continue
  run "$(basename "$s")" sh "$s" "$BUILD"
done

echo
echo "== aims (each figure against its peer, measured in the same run; ratio = figure / peer;"
echo "   figures are milliseconds unless the aim names its unit; load average $(cut -d' ' -f1-3 /proc/loadavg))"
awk -F '\t' '
  BEGIN { printf "%-52s %12s  %-44s %12s %7s  %-8s %s\n", "aim", "figure", "peer", "peer fig.", "ratio", "target", "" }
  { printf "%-52s %12s  %-44s %12s %7s  %-8s %s\n", $2, $3, $4, $5, $6, $7, $8 }
' "$WORK/aims"
