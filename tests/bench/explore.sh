#!/bin/sh
# Scrolling Explore's county table in headless Chromium against the app: frame intervals while the
# table scrolls three rows a frame (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/explore.mjs
