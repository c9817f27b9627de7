#!/usr/bin/env bash
# Installs what is missing, builds the release build (the program, the table
# server, the tools and the assets, which the build lays out beside the
# program) and starts the game alone: `hookgame --standalone`.
# `scripts/run.sh -- ARGS` starts it with a lobby's command line instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release
exe=build/release/shell/hookgame
if [ "${1:-}" = "--" ]; then
  shift
  exec "$exe" "$@"
fi
exec "$exe" --standalone
