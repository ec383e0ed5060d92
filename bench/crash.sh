#!/usr/bin/env bash
# The long crash test of the stores: a writer killed with SIGKILL at random moments, 500 times by
# default, each kill followed by integrity_check and a check of every reported write.
# usage: bench/crash.sh [kills]   (STACKNEST_BUILD_DIR picks the build, default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${STACKNEST_BUILD_DIR:-build/release}
test_binary=$build/tests/test_unit_store
if [ ! -x "$test_binary" ]; then
  echo "crash.sh: $test_binary is missing; build first (./dev build release)" >&2
  exit 1
fi
STACKNEST_CRASH_KILLS=${1:-500} "$test_binary" --gtest_filter='StoreCrash.*' --gtest_brief=1
