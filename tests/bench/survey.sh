#!/bin/sh
# The survey's county ranking and local place suggestions in headless Chromium against the app (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/survey/run.mjs
