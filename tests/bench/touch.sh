#!/bin/sh
# The touch layout in headless Chromium against the app: the kept map against a fresh one, script
# time per drawer drag move, and the first route of mobile.html against index.html (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/touch.mjs
