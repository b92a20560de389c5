#!/bin/sh
# The Guides view: page-count line during an export, the view's export against twpipe, long tasks of
# the systems-guides grid (figures printed).
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/guides.mjs
