#!/usr/bin/env bash
# The long crash tests of the stores, each kill followed by integrity_check and the checks of its test:
#  - a store writer killed with SIGKILL at random moments, checking every reported write;
#  - the real game, headless at time scale 300 with its home bot buying and collecting, killed the same
#    way, checking that both stores stay whole, their multi-key invariants hold and the coins match
#    what the rooms paid out less what the pieces cost.
# usage: bench/crash.sh [kills]   (default 1000 each; STACKNEST_BUILD_DIR picks the build, default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STACKNEST_BUILD_DIR:-build/release}
test_binary=$build/tests/test_unit_engine_store
if [ ! -x "$test_binary" ]; then
  echo "crash.sh: $test_binary is missing; build first (./dev build release)" >&2
  exit 1
fi
kills=${1:-1000}
STACKNEST_CRASH_KILLS=$kills STACKNEST_GAME_KILLS=$kills "$test_binary" \
  --gtest_filter='StoreCrash.*:GameCrash.*' --gtest_brief=1
