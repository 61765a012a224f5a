#!/usr/bin/env bash
# Generation speed and memory: builds the program, writes synthetic payloads of 10, 100 and
# 1000 pages, runs `generate` on each with every built-in plugin and sets wall time, output
# rate and peak memory against the file-system floor (`cp -r` of the same output tree) and
# against `validate`; times one page with an appConfig of 10k to 80k members (the time must
# grow linearly); then times the JSON reader against RapidJSON's DOM parser on the biggest
# payload (Debian's rapidjson-dev, installed here when missing: the benchmark's only use).
#   bash bench/run_generate_bench.sh [--sizes 10,100,1000] [--runs 3] [--plugins ID,ID]
#                                    [--instructions] [--validate-only]
#                                    [--config-members 10000,20000,40000,80000]
# The payloads and output trees go to $BENCH_WORK (default build/bench-generate).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
if ! dpkg-query -W -f='${Status}' rapidjson-dev 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends rapidjson-dev
fi
# A build folder configured before rapidjson-dev was there looks for it again.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target mivora-dedadiza bench_json_compare -j "${JOBS:-3}" >/dev/null
exec python3 bench/generate_bench.py "$build/mivora-dedadiza" "${BENCH_WORK:-$build/bench-generate}" \
  --json-compare "$build/bench/bench_json_compare" "$@"
