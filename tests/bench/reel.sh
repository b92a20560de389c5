#!/bin/sh
# Filming a reel shot in headless Chromium (software WebGL): milliseconds a frame at 1920 × 1080
# against a bare render and JPEG encode of the same staged scene (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/reel.mjs
