#!/usr/bin/env bash
# Builds the game in release mode with its data and starts it.
# Extra arguments go to the game (for example: DEBUG, or DEBUG FULLSCREEN).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh" "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF -DVANTORIX_BENCHMARKS=OFF
cd "$ROOT/build/release/game"
exec ./vantorix "$@"
