#!/usr/bin/env bash
# Reads the program's panes through AT-SPI (read_panes.py) on a display of its
# own and a session bus of its own. Exits 0 when every check holds.
#   check.sh [PATH/TO/quorvel]   (default: build/quorvel of this tree)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../../build/quorvel}"
export NO_AT_BRIDGE=0
exec timeout 60 dbus-run-session -- \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  /usr/bin/python3 "$here/read_panes.py" "$program"
