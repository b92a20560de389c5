#!/bin/sh
# Joins in headless Chromium: a ground route at the search's cell limit and the join layer synced
# after one move on the showcase lot (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/joins/run.mjs
