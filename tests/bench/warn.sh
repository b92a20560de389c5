#!/bin/sh
# Placement warnings and smart fill in headless Chromium: a panel's check on the showcase lot, smart fill of a cabin, the worst move (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/warn/run.mjs
