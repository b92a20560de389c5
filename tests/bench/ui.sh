#!/bin/sh
# The web interface's benchmarks (vitest bench files under app/ui/src), then the aim line of the
# flow graph's tail: its 99th percentile against the 5 ms it should stay under.
set -eu
OUT=$(mktemp)
trap 'rm -f "$OUT" "$OUT.log"' EXIT
cd app/ui
status=0
npx vitest bench --run --outputJson "$OUT" > "$OUT.log" 2>&1 || status=$?
grep -vE '^\s*$' "$OUT.log" || true
[ "$status" = 0 ] || exit "$status"
node -e '
const files = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).files;
const all = files.flatMap((f) => f.groups.flatMap((g) => g.benchmarks));
const graph = all.find((b) => b.name === "buildFlowGraph");
if (!graph) { console.error("no buildFlowGraph benchmark"); process.exit(1); }
const ratio = graph.p99 / 5;
console.log(["AIM", "flow graph of 60 items, 99th percentile", graph.p99.toFixed(3), "the 5 ms it should stay under",
  "5.000", ratio.toFixed(2), "<= 1.00", ratio <= 1 ? "met" : "MISSED"].join("\t"));
' "$OUT"
