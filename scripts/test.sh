#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan, makes the data, runs
# each fuzz target for a few seconds (VANTORIX_CI_FUZZ_SECONDS, default 15)
# and then every test (unit and end-to-end).  Ends with ctest's summary
# line.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh" "$ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DVANTORIX_SANITIZE=ON
bash "$ROOT/scripts/fuzz.sh" "${VANTORIX_CI_FUZZ_SECONDS:-15}"
cd "$ROOT/build/test"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure -j "$(nproc)" --timeout 600
