#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer
# and UBSan in build/fuzz and runs each for SECONDS (default 600), two at
# a time on a machine with two cores or more.
# Usage: scripts/fuzz.sh [SECONDS]
#
# Seeds: the hand-written scripts in fuzz/seeds and inputs made from the
# shipped levels of a game build (build/test, or $VANTORIX_GAME_BUILD),
# whose full level files are also run once each.  What the fuzzer learns
# stays in build/fuzz/corpus/<target>, so later runs go on from there.
# Crashing inputs land in build/fuzz/artifacts/<target>/; the full
# libFuzzer output in build/fuzz/logs/<target>.log.  Prints one line per
# target; exits 1 with the end of the log when a target fails.
set -euo pipefail
SECONDS_EACH="${1:-600}"
[[ "$SECONDS_EACH" =~ ^[0-9]+$ && "$SECONDS_EACH" -gt 0 ]] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
GAME_BUILD="${VANTORIX_GAME_BUILD:-$ROOT/build/test}"
JOBS="$(( $(nproc) < 2 ? $(nproc) : 2 ))"

command -v clang++ >/dev/null || { echo "fuzz: clang++ missing (scripts/setup.sh installs it)" >&2; exit 1; }
# The game code is compiled in batches (a unity build: a third of the time
# of one file at a time); should two sources ever clash that way, the
# build falls back to one file at a time.
if [[ ! -f "$BUILD/build.ninja" ]]; then
  mkdir -p "$BUILD"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS="-O1 -g" -DCMAKE_CXX_FLAGS="-O1 -g" -DCMAKE_UNITY_BUILD=ON \
    -DVANTORIX_FUZZ=ON -DVANTORIX_TESTS=OFF -DVANTORIX_BENCHMARKS=OFF > "$BUILD/configure.log" 2>&1 ||
    { cat "$BUILD/configure.log"; exit 1; }
fi
TARGETS=(level_script level_archive session_wire net_message)
build() { cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}" > "$BUILD/build.log" 2>&1; }
if ! build; then
  if grep -qE '^CMAKE_UNITY_BUILD:[A-Z]+=ON' "$BUILD/CMakeCache.txt"; then
    echo "fuzz: the batched build failed; building one file at a time" >&2
    cmake -DCMAKE_UNITY_BUILD=OFF "$BUILD" > "$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
    build || { tail -n 40 "$BUILD/build.log"; exit 1; }
  else
    tail -n 40 "$BUILD/build.log"
    exit 1
  fi
fi

# Seeds from the shipped levels, made fresh each run.
rm -rf "$BUILD/seeds"
mkdir -p "$BUILD/seeds"
cp -r "$ROOT/fuzz/seeds/." "$BUILD/seeds/"
LEVEL_FILES=()
if [[ -d "$GAME_BUILD/tools/content/levels" ]] && ls "$GAME_BUILD"/tools/content/levels/*/AUTO.FFS >/dev/null 2>&1; then
  python3 "$ROOT/fuzz/make_seeds.py" "$GAME_BUILD/tools/content/levels" "$BUILD/seeds" > /dev/null
  LEVEL_FILES=("$GAME_BUILD"/game/LEVELS/*.LEV)
else
  echo "fuzz: no generated levels in $GAME_BUILD; only the hand-written seeds are used" >&2
fi
mkdir -p "$BUILD/seeds/level_archive"

# The sandboxes the targets make go here, and are removed afterwards.
export TMPDIR="$BUILD/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR" "$BUILD/logs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every input makes a window with its own surfaces and pictures; a small
# quarantine lets freed memory come back soon (twice the executions, at
# the price of catching only recent use after free).
export ASAN_OPTIONS=quarantine_size_mb=16

# One target: its shipped levels first where it has them, then the
# mutations.  Prints its one line; fails when the target found something.
run_target() {
  local target="$1"
  local exe="$BUILD/fuzz/fuzz_$target"
  local corpus="$BUILD/corpus/$target"
  local artifacts="$BUILD/artifacts/$target/"
  local log="$BUILD/logs/$target.log"
  mkdir -p "$corpus" "$artifacts"
  local options=(-max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$artifacts")
  [[ -f "$ROOT/fuzz/$target.dict" ]] && options+=(-dict="$ROOT/fuzz/$target.dict")
  : > "$log"
  # The full shipped levels, once each, before the mutations start.
  if [[ "$target" == level_archive && ${#LEVEL_FILES[@]} -gt 0 ]]; then
    "$exe" -artifact_prefix="$artifacts" "${LEVEL_FILES[@]}" >> "$log" 2>&1 ||
      { echo "fuzz_$target: a shipped level fails (log: $log)"; tail -n 40 "$log"; return 1; }
  fi
  if "$exe" "${options[@]}" "$corpus" "$BUILD/seeds/$target" >> "$log" 2>&1; then
    local runs speed cov
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
    echo "fuzz_$target: ${runs:-?} runs in ${SECONDS_EACH} s (${speed:-?}/s), coverage ${cov:-?}, corpus $(ls "$corpus" | wc -l) inputs, no failure"
  else
    echo "fuzz_$target: FAILED (log: $log, inputs: $artifacts)"
    grep -E '^==[0-9]+==|^==FILE GUARD==|^==SANDBOX==|^==LEVEL==|runtime error|SUMMARY|Test unit written' "$log" | head -n 20 || true
    return 1
  fi
}

# The targets share the cores: as many run at once as the build used.
failed=0
running=0
for target in "${TARGETS[@]}"; do
  if ((running >= JOBS)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
rm -rf "$TMPDIR"
exit "$failed"
