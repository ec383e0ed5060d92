#!/usr/bin/env bash
# Download size of the web build: every file the page fetches, raw and gzip -9 (what a server
# sends compressed). Target: at most 3 MB gzip in all.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SITE=${STACKNEST_WEB_SITE:-$ROOT/build/web/site}
if [ -z "${STACKNEST_WEB_SITE:-}" ]; then
  cd "$ROOT"
  [ -f build/web/build.ninja ] || NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
  NODE_PATH=/usr/share/nodejs cmake --build --preset web >/dev/null
fi
total_raw=0
total_gz=0
printf '%-22s %12s %12s\n' file bytes gzip
for f in index.html stacknest.page.js stacknest.data.js stacknest.js stacknest.wasm stacknest.data; do
  raw=$(stat -c %s "$SITE/$f")
  gz=$(gzip -9 -c "$SITE/$f" | wc -c)
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  printf '%-22s %12d %12d\n' "$f" "$raw" "$gz"
done
printf '%-22s %12d %12d\n' total "$total_raw" "$total_gz"
awk -v gz="$total_gz" 'BEGIN { printf "download (gzip): %.2f MB (target <= 3 MB): %s\n", gz / 1048576, gz <= 3 * 1048576 ? "met" : "MISSED" }'
