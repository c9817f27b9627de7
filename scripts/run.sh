#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the program.
# Arguments go to the program (the lobby's command line).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
# Everything: the client, the table server (tools/table-server) and the tools.
cmake --build --preset release
echo "run: table server: build/release/tools/table-server/hookgame-table-server --port 0"
exe=build/release/shell/hookgame
if [ -x "$exe" ]; then
  exec "$exe" "$@"
fi
echo "run: everything is built; the client ($exe) is not part of the build yet, so nothing was started"
