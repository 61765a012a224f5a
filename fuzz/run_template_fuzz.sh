#!/usr/bin/env bash
# Builds the template fuzz target with clang's libFuzzer and AddressSanitizer and runs it.
# Crashing inputs land in fuzz/regressions/ (rendered by the engine's tests from then on).
#   bash fuzz/run_template_fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out" fuzz/corpus-work
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc -Ifuzz \
  fuzz/template_fuzz.cpp fuzz/fuzz_setup.cpp src/template/engine/*.cpp \
  -licuuc -o "$out/template_fuzz"
# Seed with the corpus templates: one file per template section (the leading "\001" byte
# chooses the escaping name).
for f in tests/template/corpus/*.cases; do
  base=$(basename "$f" .cases)
  awk -v dir=fuzz/corpus-work -v base="$base" '
    /^=== template/ { out = sprintf("%s/seed-%s-%d", dir, base, NR); printf "\001" > out; next }
    /^=== / { out = ""; next }
    out != "" { print >> out }' "$f"
done
"$out/template_fuzz" fuzz/corpus-work fuzz/regressions -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=4096 -artifact_prefix=fuzz/regressions/ -print_final_stats=1
