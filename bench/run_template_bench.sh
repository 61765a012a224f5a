#!/usr/bin/env bash
# Renders the representative page template (bench/template) many times with our engine and
# with Python's Jinja2 in the same run, and prints both rates and the speed ratio.
#   bash bench/run_template_bench.sh [renders]
set -euo pipefail
cd "$(dirname "$0")/.."
renders=${1:-3000}
build=${BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_template -j "${JOBS:-3}" >/dev/null
dir=bench/template
ours=$("$build/bench/bench_template" "$dir" page.html.j2 "$dir/context.json" "$renders")
echo "$ours" | grep -v '^us_per_render='
if python3 -c 'import jinja2' 2>/dev/null; then
  theirs=$(python3 bench/jinja2_bench.py "$dir" page.html.j2 "$dir/context.json" $((renders / 5 + 1)))
  echo "$theirs" | grep -v '^us_per_render='
  a=$(echo "$ours" | sed -n 's/^us_per_render=//p')
  b=$(echo "$theirs" | sed -n 's/^us_per_render=//p')
  python3 -c "print('speed ratio (jinja2 time / our time): %.1fx' % ($b / $a))"
else
  echo "jinja2 is not installed for python3: no comparison"
fi
