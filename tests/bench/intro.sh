#!/bin/sh
# The intro reel: the three media files' bytes against their 10 MB budget (they are embedded in
# the executable), and the reel's work per animation frame in headless Chromium (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/intro.mjs
