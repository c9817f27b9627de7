#!/usr/bin/env bash
# Installs what is missing, builds the test build (sanitizers on) and runs every test.
# Extra arguments go to ctest, e.g. `scripts/test.sh -L net`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset test
cmake --build --preset test
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
ctest --preset test "$@"
