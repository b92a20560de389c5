#!/bin/sh
# The plan view's county suggestions and dashboard repaint in headless Chromium against the app (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/planview/run.mjs
