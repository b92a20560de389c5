#!/bin/sh
# The move-plan card in headless Chromium: a six-family village's plan view painted with every
# section, and a "+$100" press to the repainted roadmap (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/movecard/run.mjs
