#!/usr/bin/env bash
# Start-up: the game's loading screen (`stacknest --frames 1`) and the demo (`--demo --frames 1`)
# rendered offscreen, RUNS runs each (default 10). Three figures per run: the time to the first frame
# shown, as the program logs it (from its start, so without the few milliseconds of loading the
# executable), the main thread's CPU time by then (what a busy machine does not stretch), and the
# whole run from launch to exit (with the shutdown). Three ways:
#   warm          Mesa's shader cache and the game's program cache as a player has them after the
#                 first start;
#   first, off    the first start ever, Mesa's cache turned off (MESA_SHADER_CACHE_DISABLE), an
#                 empty data folder;
#   first, empty  the first start ever, Mesa's cache in a new empty folder, an empty data folder.
# With STACKNEST_BIN_BEFORE set to another build's program, both run in turns (one run of each, then
# the next), so that both see the same load, and both are reported.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${STACKNEST_BIN:-$ROOT/build/release/src/app/stacknest}
BEFORE=${STACKNEST_BIN_BEFORE:-}
RUNS=${RUNS:-10}
for b in "$BIN" ${BEFORE:+"$BEFORE"}; do
  if [ ! -x "$b" ]; then
    echo "startup: $b is not built (./dev build release)" >&2
    exit 1
  fi
done
# A program copied out of its build tree finds the assets through this.
export STACKNEST_ASSETS=${STACKNEST_ASSETS:-$ROOT/build/release/assets}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One run: prints "<first frame ms> <launch to exit us> <main thread CPU ms>".
run_once() {
  local bin=$1 mode=$2 data=$3
  shift 3
  local env=()
  case $mode in
    warm) env=(MESA_SHADER_CACHE_DIR="$WORK/mesa-warm") ;;
    off) env=(MESA_SHADER_CACHE_DISABLE=true) ;;
    empty) env=(MESA_SHADER_CACHE_DIR="$(mktemp -d -p "$WORK")") ;;
  esac
  local t0 t1 log shown cpu
  t0=$(date +%s%N)
  log=$(env "${env[@]}" "$bin" "$@" --data-dir "$data" 2>&1 >/dev/null)
  t1=$(date +%s%N)
  shown=$(printf '%s\n' "$log" | sed -n 's/.*first frame shown \([0-9.]*\) ms.*/\1/p')
  cpu=$(printf '%s\n' "$log" | sed -n 's/.*first frame shown.*(\([0-9.]*\) ms of the main thread.*/\1/p')
  if [ -z "$shown" ]; then
    echo "startup: no frame was shown:" >&2
    printf '%s\n' "$log" >&2
    exit 1
  fi
  echo "$shown $(((t1 - t0) / 1000)) ${cpu:-0}"
}

summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "median %6.1f ms  max %6.1f ms", v[int((NR + 1) / 2)], v[NR] }'
}

measure() {
  local scene=$1 mode=$2 label=$3
  shift 3
  local names=(now) bins=("$BIN")
  [ -n "$BEFORE" ] && names=(before now) bins=("$BEFORE" "$BIN")
  local i k
  for k in "${!bins[@]}"; do : >"$WORK/${names[$k]}.txt"; done
  for _ in $(seq "$RUNS"); do
    for k in "${!bins[@]}"; do
      local data="$WORK/data-warm-${names[$k]}"
      [ "$mode" = warm ] || data=$(mktemp -d -p "$WORK")
      run_once "${bins[$k]}" "$mode" "$data" "$@" >>"$WORK/${names[$k]}.txt"
    done
  done
  for k in "${!bins[@]}"; do
    local f w c
    f=$(cut -d' ' -f1 "$WORK/${names[$k]}.txt" | summary)
    w=$(cut -d' ' -f2 "$WORK/${names[$k]}.txt" | awk '{ print $1 / 1000 }' | summary)
    c=$(cut -d' ' -f3 "$WORK/${names[$k]}.txt" | summary)
    printf '  %-6s %-14s %-7s first frame %s; main thread CPU %s; launch to exit %s\n' "$scene" "$label" \
      "${names[$k]}" "$f" "$c" "$w"
  done
}

echo "startup: offscreen, $RUNS runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for k in "$BIN" ${BEFORE:+"$BEFORE"}; do
  # Fills the warm caches.
  for args in "--frames 60" "--demo --frames 60"; do
    # shellcheck disable=SC2086
    run_once "$k" warm "$WORK/data-warm-$([ "$k" = "$BIN" ] && echo now || echo before)" $args >/dev/null
  done
done
measure game warm "warm" --frames 1
measure game off "first, off" --frames 1
measure game empty "first, empty" --frames 1
measure demo warm "warm" --demo --frames 1
measure demo off "first, off" --demo --frames 1
measure demo empty "first, empty" --demo --frames 1
echo "  (targets, first start: the game's loading screen <= 150 ms, the demo <= 300 ms)"
echo "startup: load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
