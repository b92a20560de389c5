#!/bin/sh
# Sign-in and plan sync: the first route with a slow service against none.
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/frame-start.mjs
