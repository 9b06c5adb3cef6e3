#!/usr/bin/env bash
# Builds the release tree with benchmarks and runs them all.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/setup.sh" "$ROOT/build/bench" -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF
for bench in "$ROOT"/build/bench/bench/*_bench; do
  [[ -x "$bench" ]] && "$bench" "$@"
done
