#!/usr/bin/env bash
# Builds a network fuzz target (default the receive path; proxy_reply the proxy
# replies) with clang's libFuzzer and runs it for a bounded time (seconds,
# default 60) from an empty corpus in a scratch folder.
# Usage: fuzz/net/run.sh [seconds] [build dir] [target]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build/fuzz-net}"
target="${3:-net_receive}"
cmake -S "$root/fuzz/net" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$build" --target "${target}_fuzz"
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
"$build/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
