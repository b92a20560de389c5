#!/bin/sh
# The map canvas in headless Chromium: redraw, moving frames and metric switch (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/map/run.mjs
