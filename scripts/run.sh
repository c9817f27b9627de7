#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the program.
# Arguments go to the program (the lobby's command line).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release
exe=build/release/shell/hookgame
if [ -x "$exe" ]; then
  exec "$exe" "$@"
fi
echo "run: everything is built; the client ($exe) is not part of the build yet, so nothing was started"
