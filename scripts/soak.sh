#!/usr/bin/env bash
# The long bot soak: ten computer tanks on every shipped level for half an
# hour of game time each (VANTORIX_SOAK_SECONDS overrides it), in the
# sanitizer test build.  Over that long every bot must have scored, none may
# stand still for a minute or leave the level, and sprites must not pile up.
# Extra arguments go to the test program (e.g. --gtest_filter='*FRAGTEMPLE*').
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/test"
if [[ ! -f "$BUILD/build.ninja" ]]; then
  bash "$ROOT/scripts/setup.sh" "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVANTORIX_SANITIZE=ON
fi
# The shipped levels are generated content; two jobs at most on a shared machine.
cmake --build "$BUILD" -j 2 --target content bots_bot_soak_test
export VANTORIX_SOAK_SECONDS="${VANTORIX_SOAK_SECONDS:-1800}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "Bot soak: ${VANTORIX_SOAK_SECONDS} s of game time per level"
cd "$BUILD"
exec ./tests/bots_bot_soak_test "$@"
