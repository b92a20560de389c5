#!/bin/sh
# Orbiting the designer's start homestead with mouse drags in headless Chromium (software WebGL):
# frame intervals against a plain three.js view of the same meshes (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/orbit.mjs
