#!/usr/bin/env bash
# Installs what is missing, builds the test build (sanitizers on) and runs every test.
# Extra arguments go to ctest, e.g. `scripts/test.sh -L net`; without them the
# tests whose code crosses threads (the tsan preset's) run again under the thread checker,
# and every fuzz target replays its regression inputs and runs briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset test
cmake --build --preset test
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
ctest --preset test "$@"
[ $# -eq 0 ] || exit 0
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
# The regression inputs and the seeds must pass. What a short mutation run finds
# depends on the machine's speed and the seed, so a new find is reported, with
# its input kept in build/test/fuzz/, and does not fail the run.
fuzz/run.sh all 0
fuzz/run.sh all 10 || echo "fuzz: a mutation run found a failing input (kept in build/test/fuzz/); see above"
