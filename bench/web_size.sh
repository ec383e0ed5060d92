#!/usr/bin/env bash
# Download size of the web build: each file raw, gzip -9 and brotli (what the server sends), then a
# first and a second visit in headless Chromium as the server counted them. Target: a first visit
# at most 1.1 MB on the wire, a second one revalidations only.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
if [ -z "${STACKNEST_WEB_SITE:-}" ]; then
  [ -f build/web/build.ninja ] || NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build --preset web >/dev/null
fi
[ -d tests/browser/node_modules/playwright-core ] || { echo "web_size: run ./dev setup first" >&2; exit 1; }
exec node bench/web_size.mjs
