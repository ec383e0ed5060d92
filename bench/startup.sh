#!/usr/bin/env bash
# Start-up of the demo: `stacknest --demo --frames 1` rendered offscreen, 10 runs. Two figures per
# run: the time to the first frame shown, as the program logs it (from its start, so without the
# few milliseconds of loading the executable), and the whole run from launch to exit (with the
# shutdown). Run once with Mesa's shader cache as a player has it after the first start, and once
# with the cache off (the first start ever).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${STACKNEST_BIN:-$ROOT/build/release/src/app/stacknest}
RUNS=${RUNS:-10}
if [ ! -x "$BIN" ]; then
  echo "startup: $BIN is not built (./dev build release)" >&2
  exit 1
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT

measure() {
  local label=$1
  shift
  local first=() whole=()
  for _ in $(seq "$RUNS"); do
    local t0 t1 log shown
    t0=$(date +%s%N)
    log=$(env "$@" "$BIN" --demo --frames 1 --data-dir "$DATA" 2>&1 >/dev/null)
    t1=$(date +%s%N)
    shown=$(printf '%s\n' "$log" | sed -n 's/.*first frame shown \([0-9.]*\) ms.*/\1/p')
    if [ -z "$shown" ]; then
      echo "startup: no frame was shown:" >&2
      printf '%s\n' "$log" >&2
      exit 1
    fi
    first+=("$shown")
    whole+=("$(((t1 - t0) / 1000))")
  done
  local f w
  f=$(printf '%s\n' "${first[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "median %6.1f ms  max %6.1f ms", v[int((NR + 1) / 2)], v[NR] }')
  w=$(printf '%s\n' "${whole[@]}" | sort -n | awk '{ v[NR] = $1 / 1000 } END { printf "median %6.1f ms  max %6.1f ms", v[int((NR + 1) / 2)], v[NR] }')
  printf '  %-18s first frame %s (target <= 300 ms); launch to exit %s\n' "$label" "$f" "$w"
}

echo "startup: stacknest --demo --frames 1, offscreen, $RUNS runs"
"$BIN" --demo --frames 1 --data-dir "$DATA" >/dev/null 2>&1  # fills the shader cache
measure "shader cache warm" MESA_SHADER_CACHE_DISABLE=false
measure "shader cache off" MESA_SHADER_CACHE_DISABLE=true
