#!/bin/sh
# twpipe guide takes --pack before, between or after the code and the output file; a second --pack,
# a --pack without a file or a missing output file is a usage error (status 2); the answer echoes
# the output file as given.
# Usage: twpipe_guide_args.sh <twpipe> <edition pack> <guide code>
set -u
twpipe=$1 pack=$2 code=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
fail() { echo "FAIL: $*"; exit 1; }

"$twpipe" guide --pack "$pack" "$code" "$work/first.pdf" >/dev/null 2>&1 || fail "--pack first"
"$twpipe" guide "$code" --pack "$pack" "$work/between.pdf" >/dev/null 2>&1 || fail "--pack between"
"$twpipe" guide "$code" "$work/last.pdf" --pack "$pack" >/dev/null 2>&1 || fail "--pack last"
# A relative output file is written in the working directory and echoed as it was given.
OUT=$(cd "$work" && "$twpipe" guide --pack "$pack" "$code" rel.pdf 2>/dev/null) || fail "relative path"
echo "$OUT" | grep -q '"path":"rel.pdf"' || fail "relative path echoed as '$OUT'"
for f in first between last rel; do
  head -c 5 "$work/$f.pdf" | grep -q '%PDF-' || fail "$f.pdf is not a PDF"
done

for args in "--pack $pack --pack $pack $code $work/x.pdf" "$code $work/x.pdf --pack" "--pack $pack $code"; do
  # shellcheck disable=SC2086 # the cases are word lists
  "$twpipe" guide $args >/dev/null 2>&1
  [ $? -eq 2 ] || fail "usage error expected for: guide $args"
done
[ ! -e "$work/x.pdf" ] || fail "a refused call wrote a file"
echo ok
