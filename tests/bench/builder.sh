#!/bin/sh
# The Build tab: a slider step on the tiny home against one frame, and the list's first paint with
# every "from" price worked out afresh (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/builder/run.mjs
