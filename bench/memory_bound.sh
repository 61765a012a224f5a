#!/usr/bin/env bash
# Peak memory of `generate` against the payload and the biggest page: builds the program,
# writes a spread of payloads (the benchmark's, long texts repeated on their page, tiny values)
# and prints, for every built-in plugin, the payload's bytes, the biggest page's files, every
# byte written and the peak resident set, set against the bound the README states.
#   bash bench/memory_bound.sh [--plugins ID,ID] [--cases REGEX] [--bound A,B,C] [--dense-b B]
# One run at a time; the heaviest peaks at about 4.2 GB. The payloads and output trees go to
# $BENCH_WORK (default build/bench-memory).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target mivora-dedadiza -j "${JOBS:-3}" >/dev/null
exec python3 bench/memory_bound.py "$build/mivora-dedadiza" "${BENCH_WORK:-$build/bench-memory}" "$@"
