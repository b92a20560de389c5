#!/bin/sh
# A tour flight over the designer's lot in headless Chromium (software WebGL) at 1380 × 880 on the
# "low" preset: frame intervals with the tour layer over the view against the same camera path
# without it (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/tour.mjs
