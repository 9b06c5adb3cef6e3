#!/usr/bin/env bash
# The command line of the real program, without a display:
# - --help prints every word and option and exits 0;
# - --version prints the version the menu shows, one line, and exits 0;
# - an unknown option, a missing value or a number out of range exits 2
#   with one line on stderr naming the option, and nothing on stdout;
# - --benchmark plays FRAGTEMPLE headless and prints one well-formed
#   frame_us line whose numbers fit together;
# - a benchmark on a level that does not exist fails without a frame_us line.
# Usage: command_line_e2e.sh <vantorix executable> <artifact folder> [close_window tool]
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
GAME_DIR="$(dirname "$GAME")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if ! ls "$GAME_DIR" | grep -qix 'graphics.dat' || [[ ! -f "$GAME_DIR/LEVELS/FRAGTEMPLE.LEV" ]]; then
  echo "SKIP: the generated data is missing beside $GAME (build the 'content' target first)"
  exit 77
fi

mkdir -p "$ARTIFACTS"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
# A copy of the game folder, so nothing the run does can touch the build.
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/work" "$SCRATCH/home" "$SCRATCH/tmp"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
EXE="$SCRATCH/game/$(basename "$GAME")"
cd "$SCRATCH/work"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run NAME ARGS...: runs the game, keeps stdout, stderr and the exit code.
run() {
  local name="$1"; shift
  set +e
  timeout 300 "$EXE" "$@" > "$SCRATCH/$name.out" 2> "$SCRATCH/$name.err"
  echo $? > "$SCRATCH/$name.rc"
  set -e
  { echo "\$ vantorix $*"; echo "exit $(cat "$SCRATCH/$name.rc")"; echo "-- stdout"; cat "$SCRATCH/$name.out";
    echo "-- stderr"; cat "$SCRATCH/$name.err"; echo; } >> "$ARTIFACTS/command_line_runs.txt"
}
rc() { cat "$SCRATCH/$1.rc"; }
lines() { wc -l < "$SCRATCH/$1.$2"; }
: > "$ARTIFACTS/command_line_runs.txt"

# --help
run help --help
[[ $(rc help) -eq 0 ]] || fail "--help exits $(rc help)"
[[ ! -s "$SCRATCH/help.err" ]] || fail "--help writes to stderr"
for word in DEBUG FULLSCREEN NOIFE "--level NAME" "--bots N" "--fraglimit N" "--benchmark FRAMES" --version --help; do
  grep -qE "^  ${word}( |$)" "$SCRATCH/help.out" || fail "--help does not describe '$word'"
done
grep -q '^Usage: vantorix' "$SCRATCH/help.out" || fail "--help has no usage line"

# --version: the text the menu's status line shows, and nothing else.
VERSION_NUMBER=$(grep -oE 'kVersionNumber = "[0-9.]+"' "$HERE/../../src/shell/version.h" | grep -oE '[0-9.]+')
run version --version
[[ $(rc version) -eq 0 ]] || fail "--version exits $(rc version)"
[[ "$(cat "$SCRATCH/version.out")" == "Vantorix version $VERSION_NUMBER" ]] ||
  fail "--version prints '$(cat "$SCRATCH/version.out")'"
[[ ! -s "$SCRATCH/version.err" ]] || fail "--version writes to stderr"
run version_after_words DEBUG --version
[[ "$(cat "$SCRATCH/version_after_words.out")" == "Vantorix version $VERSION_NUMBER" ]] ||
  fail "DEBUG --version prints '$(cat "$SCRATCH/version_after_words.out")'"
[[ ! -e debug.log ]] || fail "--version started the game (debug.log written)"

# Refusals: exit 2, one line on stderr that names the option, no output.
refused() {  # refused NAME WORD-IN-MESSAGE ARGS...
  local name="$1" word="$2"; shift 2
  run "$name" "$@"
  [[ $(rc "$name") -eq 2 ]] || fail "'$*' exits $(rc "$name"), not 2"
  [[ $(lines "$name" err) -eq 1 ]] || fail "'$*' writes $(lines "$name" err) lines to stderr, not 1"
  grep -qF -- "$word" "$SCRATCH/$name.err" || fail "'$*': the message does not name $word"
  [[ ! -s "$SCRATCH/$name.out" ]] || fail "'$*' writes to stdout"
}
refused unknown --frobnicate --frobnicate
refused unknown_after_level --turbo --level FRAGTEMPLE --turbo
refused bots_high --bots --bots 11
refused bots_word --bots --bots many
refused frags_negative --fraglimit --fraglimit -1
refused frags_high --fraglimit --fraglimit 201
refused frames_zero --benchmark --benchmark 0 --level FRAGTEMPLE
refused frames_text --benchmark --benchmark 10x --level FRAGTEMPLE
refused level_missing_value --level --level
refused benchmark_without_level --level --benchmark 10

# The benchmark: one line, its numbers in order, as many frames as asked,
# and shots among the sprites (the script fires).
run bench --benchmark 300 --level FRAGTEMPLE
[[ $(rc bench) -eq 0 ]] || fail "the benchmark exits $(rc bench)"
[[ $(lines bench out) -eq 1 ]] || fail "the benchmark prints $(lines bench out) lines, not 1"
NUM='[0-9]+\.[0-9]'
grep -qxE "frame_us median=$NUM p99=$NUM sim=$NUM draw=$NUM frames=300 sprites=[0-9]+" "$SCRATCH/bench.out" ||
  fail "malformed benchmark line: $(cat "$SCRATCH/bench.out")"
python3 - "$SCRATCH/bench.out" <<'PY' || fail "the benchmark's numbers do not fit together"
import re, sys
fields = dict(re.findall(r"(\w+)=([0-9.]+)", open(sys.argv[1]).read()))
median, p99, sim, draw = (float(fields[k]) for k in ("median", "p99", "sim", "draw"))
sprites = int(fields["sprites"])
print("median %.1f p99 %.1f sim %.1f draw %.1f sprites %d" % (median, p99, sim, draw, sprites))
ok = 0 < median <= p99 and 0 < draw <= p99 and 0 <= sim <= p99
# Level picture, collision map and tank, plus the shots the script fires.
ok = ok and sprites > 3
sys.exit(0 if ok else 1)
PY
[[ ! -e debug.log ]] || fail "the benchmark wrote a debug log without DEBUG"

# A level that does not exist.
run bench_missing --benchmark 10 --level NOSUCHLEVEL
[[ $(rc bench_missing) -ne 0 ]] || fail "a benchmark on a missing level exits 0"
! grep -q frame_us "$SCRATCH/bench_missing.out" || fail "a benchmark on a missing level printed frame times"
grep -q NOSUCHLEVEL "$SCRATCH/bench_missing.err" || fail "the failure does not name the level"

((failures == 0)) || { echo "$failures command-line checks failed (runs in $ARTIFACTS/command_line_runs.txt)"; exit 1; }
echo "command line e2e: ok"
