#!/bin/sh
# The model generator: seconds and bytes for the 547 model files, written to a scratch folder,
# against the 60 s and 12 MB they should stay under (figures printed).
set -eu
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
LINE=$(app/ui/node_modules/.bin/tsx tools/models/generate.ts "$OUT" | tail -n 1)
echo "$LINE"
echo "$LINE" | awk '{
  files = $2; bytes = $4; secs = $6;
  mb = bytes / 1048576;
  printf "AIM\tmodel generator, %d files: seconds\t%.2f\tthe 60 s it should stay under\t60.00\t%.2f\t<= 1.00\t%s\n", files, secs, secs / 60, secs <= 60 ? "met" : "MISSED";
  printf "AIM\tmodel generator, %d files: MB\t%.2f\tthe 12 MB they should stay under\t12.00\t%.2f\t<= 1.00\t%s\n", files, mb, mb / 12, mb <= 12 ? "met" : "MISSED";
}'
