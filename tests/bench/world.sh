#!/bin/sh
# The world view and the country data in headless Chromium, and the data files' sizes (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/world/run.mjs
