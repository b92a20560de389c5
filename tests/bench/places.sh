#!/bin/sh
# Places in headless Chromium: one apply over 3,000 generated places against a bare filter and sort
# and against 50 ms, and pin map zoom frames against a bare d3-zoom transform (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/places.mjs
