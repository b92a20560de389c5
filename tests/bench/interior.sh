#!/bin/sh
# The interior editor in headless Chromium: one drag step in the auto-filled cabin (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/interior/run.mjs
