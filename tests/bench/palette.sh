#!/bin/sh
# The command palette: keystroke to drawn list, the debounce taken off, against a bare search round
# trip in the same page (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/palette.mjs
