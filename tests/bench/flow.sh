#!/bin/sh
# The flow view in headless Chromium: the showcase diagram updated, and one wheel-zoom step
# (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/flow/run.mjs
