#!/usr/bin/env bash
# Time from navigation to the first drawn frame of the web build, on 127.0.0.1 in headless
# Chromium, each load in a fresh browser context (empty cache). Targets: at most 1.5 s, 1.2 s on
# the emulated 4G of --4g and 0.8 s for its CPU part alone (--cpu); see web_first_frame.mjs.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
if [ -z "${STACKNEST_WEB_SITE:-}" ]; then
  [ -f build/web/build.ninja ] || NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build --preset web >/dev/null
fi
[ -d tests/browser/node_modules/playwright-core ] || { echo "web_first_frame: run ./dev setup first" >&2; exit 1; }
exec node bench/web_first_frame.mjs "$@"
