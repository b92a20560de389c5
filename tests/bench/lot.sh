#!/bin/sh
# Working on the lot in headless Chromium: panels rebuilt after one change and one carry step (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/lot/run.mjs
