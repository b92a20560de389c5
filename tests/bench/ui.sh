#!/bin/sh
# The web interface's benchmarks (vitest bench files under app/ui/src), then the aim lines: the
# flow graph's tail (its 99th percentile against the 5 ms it should stay under), a Connect chat of
# 2,000 messages taking one poll's new message against the 16.7 ms of a frame, and the circles
# map's 500 pins against a bare d3 join of the same pins; loading the ground from PNG tiles against
# decoding them alone, and the ground cover at its cap against a bare loop filling its matrices.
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
const named = (name) => {
  const b = all.find((x) => x.name === name);
  if (!b) { console.error("no " + name + " benchmark"); process.exit(1); }
  return b;
};
const poll = named("poll answer with one new message, drawn");
const frame = 1000 / 60;
console.log(["AIM", "chat of 2,000: one polled message drawn, p99", poll.p99.toFixed(3), "one frame at 60 Hz",
  frame.toFixed(3), (poll.p99 / frame).toFixed(2), "<= 1.00", poll.p99 <= frame ? "met" : "MISSED"].join("\t"));
const pins = named("drawPins");
const join = named("bare d3 join");
const pinRatio = pins.mean / join.mean;
console.log(["AIM", "circles map, 500 pins, mean", pins.mean.toFixed(3), "bare d3 join of the same pins, mean",
  join.mean.toFixed(3), pinRatio.toFixed(2), "<= 1.50", pinRatio <= 1.5 ? "met" : "MISSED"].join("\t"));
const load = named("loadTerrain from PNG tiles");
const decode = named("decoding the same PNG tiles alone");
const loadRatio = load.mean / decode.mean;
console.log(["AIM", "loadTerrain from PNG tiles, mean", load.mean.toFixed(3), "decoding the same tiles alone, mean",
  decode.mean.toFixed(3), loadRatio.toFixed(2), "<= 2.00", loadRatio <= 2 ? "met" : "MISSED"].join("\t"));
const cover = named("GroundCover.build, 130,000 tufts");
const bare = named("bare loop filling the same instance matrices");
const coverRatio = cover.mean / bare.mean;
console.log(["AIM", "ground cover at 130,000 tufts, mean", cover.mean.toFixed(3), "bare loop filling the matrices, mean",
  bare.mean.toFixed(3), coverRatio.toFixed(2), "<= 3.00", coverRatio <= 3 ? "met" : "MISSED"].join("\t"));
console.log(["AIM", "ground cover at 130,000 tufts, mean", cover.mean.toFixed(3), "the 250 ms it should stay under",
  "250.000", (cover.mean / 250).toFixed(2), "<= 1.00", cover.mean <= 250 ? "met" : "MISSED"].join("\t"));
' "$OUT"
