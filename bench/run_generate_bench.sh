#!/usr/bin/env bash
# Generation speed and memory: builds the program, writes synthetic payloads of 10, 100 and
# 1000 pages, runs `generate` on each and sets wall time, output rate and peak memory against
# the file-system floor (`cp -r` of the same output tree) and against `validate`.
#   bash bench/run_generate_bench.sh [--sizes 10,100,1000] [--runs 3] [--plugin ID] [--validate-only]
# The payloads and output trees go to $BENCH_WORK (default build/bench-generate).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target mivora-dedadiza -j "${JOBS:-3}" >/dev/null
exec python3 bench/generate_bench.py "$build/mivora-dedadiza" "${BENCH_WORK:-$build/bench-generate}" "$@"
