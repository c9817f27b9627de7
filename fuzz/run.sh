#!/usr/bin/env bash
# Runs a fuzz target of the sanitizer build for SECONDS (default 60): first its
# regression inputs (fuzz/regressions/TARGET), then mutations of its seeds.
# TARGET "all" runs every target in turn. A failing input is left in
# build/test/fuzz/fuzz-crash-TARGET_fuzz.
# Usage: fuzz/run.sh TARGET [SECONDS]      e.g. fuzz/run.sh text_renderer 600
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: fuzz/run.sh TARGET [SECONDS]}"
seconds="${2:-60}"
build="$root/build/test"
[ -f "$build/build.ninja" ] || cmake --preset test -S "$root" >/dev/null
if [ "$target" = all ]; then
  targets=$(cd "$root/fuzz/targets" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
else
  targets="$target"
fi
for t in $targets; do cmake --build "$build" --target "${t}_fuzz" >/dev/null; done
# A hostile input must not take the machine: big allocations and memory use end the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-hard_rss_limit_mb=2048:max_allocation_size_mb=1024:detect_leaks=1}"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cd "$build/fuzz"
for t in $targets; do
  regressions=()
  [ -d "$root/fuzz/regressions/$t" ] && regressions=("$root/fuzz/regressions/$t")
  "./${t}_fuzz" -seconds="$seconds" "${regressions[@]}"
done
