#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-asan/) and runs every test but the browser ones there; the end-to-end tests run the
# sanitized program. A report ends the process that made it with SIGABRT, so its test fails.
# AddressSanitizer's reports (leaks too, which end a program with exit code 1 only) are also
# kept in build-asan/sanitizer-reports/, which must be empty at the end: one from a program
# whose failure a test does not look at counts as well. GCC's runtime writes those of
# UndefinedBehaviorSanitizer to standard error whatever log_path says: the abort tells, and
# the script looks for them in what the tests printed.
# Not part of `make test` (it takes two to three times as long).
#   bash scripts/sanitize.sh [more ctest arguments, e.g. -R OutputRun]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build-asan}
flags="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "${JOBS:-4}"

reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"

# The tests that cap the program's address space (ulimit -v) skip themselves here: the
# sanitizer reserves terabytes of it as the program starts.
status=0
(cd "$build" && ctest -LE browser -j "${JOBS:-6}" --output-on-failure "$@") || status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "sanitizer reports:"
  cat "$reports"/*
  status=1
fi
# What the tests printed, a report that reached standard error among it.
if grep -E "runtime error:|ERROR: (Address|Leak)Sanitizer" "$build/Testing/Temporary/LastTest.log"; then
  status=1
fi
exit "$status"
