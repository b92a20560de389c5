#!/bin/sh
# Hostile inputs at full size against the headless server: each fault's cost and a normal
# command's answer time while it runs (driver: hostile.py).
set -eu
exec python3 "$(dirname "$0")/hostile.py" "${1:-build}"
