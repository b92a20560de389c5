#!/bin/sh
# The designer: one change end to end against a bare stringify and store of its snapshot, and an
# idle designer's frames and ticks (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/sim.mjs
