#!/bin/sh
# The web interface's benchmarks (vitest bench files under app/ui/src).
set -eu
cd app/ui && npx vitest bench --run 2>&1 | grep -vE '^\s*$'
