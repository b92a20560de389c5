#!/bin/sh
# The Ask Quilo page in headless Chromium: a chat of 40 answers with 20 model figures against the
# same chat without media, the WebGL contexts its figures create, and the entry bundle's sizes.
set -eu
TW_BUILD_DIR=${1:-build} node tests/bench/chat/run.mjs
