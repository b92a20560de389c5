#!/bin/sh
# Start-up to "listening" in headless mode against `twpipe invoke list_states`, and the bare
# process as the floor: medians in milliseconds (driver: startup.py).
set -eu
exec python3 "$(dirname "$0")/startup.py" "${1:-build}"
