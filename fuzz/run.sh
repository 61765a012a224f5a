#!/usr/bin/env bash
# Builds libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for a bounded time. Not part of `make test`; needs clang with its libFuzzer runtime
# (Debian 12: the clang package).
#
#   bash fuzz/run.sh                        # every target, 60 s each
#   FUZZ_SECONDS=300 bash fuzz/run.sh json_reader
#
# Targets: json_reader, payload_loader, template. Whatever a run finds (crash-*, leak-*,
# timeout-*, oom-*) lands in fuzz/artifacts/<target>/, which git ignores. To keep a finding
# once it is mended, copy it where the tests read it again: tests/json/regressions/ (reader)
# or tests/template/engine/regressions/ (template); a payload loader finding (several files
# cut at 0xFF bytes, see payload_loader_fuzz.cpp) becomes a case of
# tests/payload/payload_loader_test.cpp. Kept findings also seed the next runs.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-60}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json_reader payload_loader template)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is needed (Debian package clang)" >&2
  exit 1
fi

# Seeds one template per "=== template" section of the engine's test corpus; the leading
# "\001" byte chooses an escaping template name.
seed_templates() {
  local corpus="$1" f base
  for f in "$root"/tests/template/corpus/*.cases; do
    base=$(basename "$f" .cases)
    awk -v dir="$corpus" -v base="$base" '
      /^=== template/ { out = sprintf("%s/seed-%s-%d", dir, base, NR); printf "\001" > out; next }
      /^=== / { out = ""; next }
      out != "" { print >> out }' "$f"
  done
}

build() {
  case "$1" in
    json_reader|payload_loader|template) cmake --build "$out" --target "$1" ;;
    *) echo "fuzz: unknown target '$1'" >&2; exit 1 ;;
  esac
}

# The inputs a run starts from: the target's own corpus and the findings kept for it.
seed() {
  local target="$1" corpus="$2" kept=""
  case "$target" in
    json_reader) kept="$root/tests/json/regressions" ;;
    template) kept="$root/tests/template/engine/regressions"; seed_templates "$corpus" ;;
  esac
  [ -d "$here/corpus/$target" ] && cp -n "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  if [ -n "$kept" ]; then
    find "$kept" -maxdepth 1 -type f ! -name '*.md' -exec cp -n {} "$corpus"/ \;
  fi
}

cmake -S "$here" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
for target in "${targets[@]}"; do
  echo "== building $target"
  build "$target"
done

status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  artifacts="$here/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  seed "$target" "$corpus"
  max_len=65536
  [ "$target" = template ] && max_len=4096
  echo "== running $target for ${seconds}s"
  (cd "$out" && ./"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
      -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus") || status=1
done
exit $status
