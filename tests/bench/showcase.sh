#!/bin/sh
# The maker showcase in headless Chromium: registering the hundred products, and the all-hundred
# review lot to its first frame against the same layout of crates (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/showcase/run.mjs
