#!/usr/bin/env bash
# The template engine's fuzz target alone (see fuzz/run.sh for what it needs and where its
# findings go).
#   bash fuzz/run_template_fuzz.sh [seconds]
set -euo pipefail
FUZZ_SECONDS="${1:-60}" exec bash "$(dirname "$0")/run.sh" template
