#!/bin/sh
# The 3D world and thumbnails in headless Chromium: frame time per quality preset against plain
# three.js, thumbnails against a bare render (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/sim3d/run.mjs
