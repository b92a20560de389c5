#!/bin/sh
# The map's load in headless Chromium: spawn to the first useful paint against the same built
# interface from a static server, and the full drawings one load makes (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/mapload.mjs
