#!/bin/sh
# ctest entry of the browser tests: reports "skipped" (exit 77) when this machine has no node
# or no Chromium, instead of failing, and otherwise runs the Node runner with its arguments.
if ! command -v node >/dev/null 2>&1; then
  echo "browser tests skipped: node is not installed"
  exit 77
fi
if [ -n "${CHROMIUM_PATH:-}" ]; then
  if [ ! -x "$CHROMIUM_PATH" ]; then
    echo "browser tests skipped: CHROMIUM_PATH ($CHROMIUM_PATH) is not an executable"
    exit 77
  fi
elif [ ! -x /usr/bin/chromium ] && [ ! -x /usr/bin/chromium-browser ]; then
  echo "browser tests skipped: no Chromium found (install the Debian package chromium)"
  exit 77
fi
exec node "$(dirname "$0")/run.mjs" "$@"
