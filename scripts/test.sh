#!/usr/bin/env bash
# Installs what is missing, builds Quorvel and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Every case five times, four at once, in random order: the suite must not
# depend on order or on running alone.
ctest --test-dir build --output-on-failure -j4 --schedule-random --repeat until-fail:5
# Each fuzz target for a short while from its seed corpus.
bash scripts/fuzz.sh 10
