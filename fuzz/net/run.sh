#!/usr/bin/env bash
# Builds the receive-path fuzz target with clang's libFuzzer and runs it for a
# bounded time (seconds, default 60) from an empty corpus in a scratch folder.
# Usage: fuzz/net/run.sh [seconds] [build dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build/fuzz-net}"
cmake -S "$root/fuzz/net" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$build" --target net_receive_fuzz
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
"$build/net_receive_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
