#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs each for a bounded time. Not part of `make test`.
#
#   fuzz/run.sh              # every target, 60 s each
#   FUZZ_SECONDS=300 fuzz/run.sh json_reader
#
# Crashing inputs land in fuzz/artifacts/<target>/; copy each into
# tests/json/regressions/ (reader) or tests/payload/regressions/ (loader) so the unit
# tests keep checking it.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json_reader payload_loader)

mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root/src")
sources=(
  "$root"/src/json/*.cpp
  "$root"/src/core/text_file.cpp "$root"/src/core/command_error.cpp
  "$root"/src/core/plugin_error.cpp "$root"/src/core/manifest_error.cpp
  "$root"/src/payload/*.cpp
)

for target in "${targets[@]}"; do
  echo "== building $target"
  clang++ "${flags[@]}" "$here/${target}_fuzz.cpp" "${sources[@]}" -lfmt -o "$out/$target"
done

status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  artifacts="$here/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  cp -n "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  echo "== running $target for ${seconds}s"
  (cd "$out" && ./"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$artifacts/" "$corpus") || status=1
done
exit $status
