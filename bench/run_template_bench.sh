#!/usr/bin/env bash
# Renders the representative page template (bench/template) many times with our engine and
# with Python's Jinja2 in the same run, and prints both rates and the speed ratio. The two
# sides take turns for a few rounds and each keeps its best figure, so a busy machine
# disturbs the comparison less.
#   bash bench/run_template_bench.sh [renders per round] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
renders=${1:-3000}
rounds=${2:-3}
build=${BUILD:-build}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_template -j "${JOBS:-3}" >/dev/null
dir=bench/template
have_jinja2=1
python3 -c 'import jinja2' 2>/dev/null || have_jinja2=0

best_ours="" best_theirs="" report_ours="" report_theirs=""
for _ in $(seq "$rounds"); do
  ours=$("$build/bench/bench_template" "$dir" page.html.j2 "$dir/context.json" "$renders")
  t=$(echo "$ours" | sed -n 's/^us_per_render=//p')
  if [ -z "$best_ours" ] || python3 -c "import sys; sys.exit(0 if $t < $best_ours else 1)"; then
    best_ours=$t; report_ours=$ours
  fi
  if [ "$have_jinja2" = 1 ]; then
    theirs=$(python3 bench/jinja2_bench.py "$dir" page.html.j2 "$dir/context.json" $((renders / 5 + 1)))
    t=$(echo "$theirs" | sed -n 's/^us_per_render=//p')
    if [ -z "$best_theirs" ] || python3 -c "import sys; sys.exit(0 if $t < $best_theirs else 1)"; then
      best_theirs=$t; report_theirs=$theirs
    fi
  fi
done
echo "$report_ours" | grep -v '^us_per_render='
if [ "$have_jinja2" = 1 ]; then
  echo "$report_theirs" | grep -v '^us_per_render='
  python3 -c "print('speed ratio of render_template against jinja2: %.1fx' % ($best_theirs / $best_ours))"
else
  echo "jinja2 is not installed for python3: no comparison"
fi
