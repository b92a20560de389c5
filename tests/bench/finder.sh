#!/bin/sh
# The county finder, fit layers and drawer in headless Chromium against the app (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/finder/run.mjs
