#!/bin/sh
# clang-tidy (the checks in .clang-tidy) over the project's C++ sources, not the tests: gtest's
# macros expand to code the checks misread, and the sanitizer build covers the tests' own code.
# Usage: tidy.sh <build dir with compile_commands.json> [jobs]
set -eu
BUILD=$1
JOBS=${2:-$(nproc)}
cd "$(dirname "$0")/.."
FILES=$(git ls-files 'tw-core/src/*.cpp' 'tw-guides/src/*.cpp' 'app/desktop/src/*.cpp' \
  'app/desktop/platform/linux/*.cpp' 'app/desktop/main/*.cpp' 'tools/*.cpp')
run-clang-tidy -quiet -p "$BUILD" -j "$JOBS" $FILES >"$BUILD/tidy.log" 2>&1 || {
  grep -E 'error:|warning:' "$BUILD/tidy.log" | sort -u
  echo "clang-tidy found the above (full output: $BUILD/tidy.log)"
  exit 1
}
