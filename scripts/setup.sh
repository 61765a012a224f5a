#!/usr/bin/env bash
# Installs what building and testing need, and nothing that is already there.
# Safe to run again and again: it only calls apt-get or npm when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build make pkg-config libfmt-dev libicu-dev libre2-dev libgtest-dev nodejs
  # The browser tests drive Debian's own Chromium; no browser is ever downloaded.
  chromium
  # A test makes a read fail on the real binary with strace's fault injection.
  strace)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Front-end assets shipped inside the program come from the npm registry, pinned by
# package-lock.json, into node_modules/ (never committed).
if [ -f package-lock.json ]; then
  stamp=node_modules/.md-lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    if ! command -v npm >/dev/null 2>&1; then
      SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
      $SUDO apt-get update -qq
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm
    fi
    echo "setup: installing npm packages from package-lock.json"
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json "$stamp"
  fi
fi
