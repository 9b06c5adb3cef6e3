#!/usr/bin/env bash
# The real program, with the data generated beside it, starts on the
# credits page; a click shows the title picture with the announcer and the
# menu song; closing the window leaves no extracted files behind.
# Usage: intro_e2e.sh <vantorix executable> <artifact folder> [close_window tool]
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
CLOSER="${3:-}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null ||
  { echo "SKIP: xvfb-run, xdotool or python3 missing"; exit 77; }
if ! ls "$GAME_DIR" | grep -qix 'graphics.dat'; then
  echo "SKIP: no Graphics.DAT beside $GAME (build the 'content' target first)"
  exit 77
fi
[[ -n "$CLOSER" && -x "$CLOSER" ]] || { echo "usage: intro_e2e.sh GAME ARTIFACTS CLOSE_WINDOW_TOOL" >&2; exit 2; }

mkdir -p "$ARTIFACTS"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
# A copy of the game folder, so nothing the run does can touch the build.
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/work" "$SCRATCH/home" "$SCRATCH/tmp"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SCRATCH/audio.raw"
unset SDL_VIDEODRIVER
# The X and D-Bus client libraries keep a few allocations until exit.
export ASAN_OPTIONS=detect_leaks=0

# Everything that needs the X server runs inside it.
export E2E_LIB="$HERE/e2e_lib.sh"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" CLOSER="$2" SCRATCH="$3"
cd "$SCRATCH/work"

source "$E2E_LIB"
screenshot() {  # screenshot NAME: the game's own Print Screen key
  local before; before=$(shot_count)
  timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool key --window "$WID" Print
  wait_for 10 more_shots_than "$before" || { echo "FAIL: Print Screen saved nothing"; return 1; }
  cp "$(ls -t vantorix_*.png | head -1)" "$SCRATCH/$1.png"
}
audio_size() { stat -c %s "$SCRATCH/audio.raw" 2>/dev/null || echo 0; }

"$GAME" DEBUG > "$SCRATCH/game.out" 2>&1 &
PID=$!
# Whatever fails below, no game outlives this session.
trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/game.out"; print_stacks "$PID"; kill -9 "$PID"; exit 1; }
sleep 3
screenshot credits

# While the game runs its private extraction folder holds the music.
ls "$TMPDIR"/vantorix-*/ > "$SCRATCH/temp_while_running.txt"

BEFORE=$(audio_size)
xdotool mousemove --window "$WID" 320 240 click 1
sleep 4
screenshot title
AFTER=$(audio_size)
echo "$BEFORE $AFTER" > "$SCRATCH/audio_sizes.txt"

$CLOSER Vantorix || { echo "FAIL: could not ask the window to close"; kill -9 "$PID"; exit 1; }
wait_for 30 bash -c "! kill -0 $PID 2>/dev/null" || { echo "FAIL: still running after close"; kill -9 "$PID"; exit 1; }
wait "$PID" || { echo "FAIL: the game exited with $?"; cat "$SCRATCH/game.out"; exit 1; }
INNER

run_on_screen 1024x768 ${INTRO_E2E_TRACE:+env} \
  bash ${INTRO_E2E_TRACE:+-x} "$SCRATCH/session.sh" "$SCRATCH/game/$(basename "$GAME")" "$CLOSER" "$SCRATCH"

fail() { echo "FAIL: $*"; exit 1; }
cp "$SCRATCH/credits.png" "$SCRATCH/title.png" "$ARTIFACTS/"
tr -d '\r' < "$SCRATCH/work/debug.log" > "$ARTIFACTS/intro_debug.log"
cp "$SCRATCH/game.out" "$ARTIFACTS/intro_game_output.txt"
LOG="$ARTIFACTS/intro_debug.log"

# The log: resources came out of the three archives, in order, and the title
# page started a song; nothing went wrong on the way.
expected=("ENTER -> LoadRegistrySettings" "ENTER -> LoadRessources" "Load Music"
  "-> Loading archive Music.dat" "Load Sounds" "-> Loading archive Sounds.dat" "Load Images"
  "-> Loading archive Graphics.dat" "ENTER -> PlaySong" "Deleting Tempoary Data"
  "ENTER -> StopMusic")
line=0
for want in "${expected[@]}"; do
  found=$(tail -n +"$((line + 1))" "$LOG" | grep -n -m1 -Fx -- "$want" | cut -d: -f1 || true)
  [[ -n "$found" ]] || fail "no log line '$want' after line $line"
  line=$((line + found))
done
grep -q '^Session End (FormCloseQuery) ' "$LOG" || fail "no session end"
! grep -E 'FATALERROR|ERROR -> ' "$LOG" || fail "errors logged"

# The extraction folder held the songs of the playlist but no playlist and
# no pictures or samples of known names; it is gone after the end.
grep -qiE '\.(xm|mod|s3m|it|ogg)$' "$SCRATCH/temp_while_running.txt" || fail "no music files were extracted"
! grep -qiE '^(playlist\.txt|intro\.gif|font\.gif|ex\.wav|vantorix\.wav)$' "$SCRATCH/temp_while_running.txt" ||
  fail "extracted files were not deleted: $(cat "$SCRATCH/temp_while_running.txt")"
[[ -z "$(ls -A "$TMPDIR")" ]] || fail "left in TMPDIR: $(ls -A "$TMPDIR")"

# The pictures: a few lines of text on black, then a full title picture.
credits_lit=$(python3 "$HERE/e2e_pictures.py" lit "$SCRATCH/credits.png")
title_lit=$(python3 "$HERE/e2e_pictures.py" lit "$SCRATCH/title.png")
echo "non-black share: credits $credits_lit, title $title_lit"
python3 -c "import sys; c, t = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if 0.002 < c < 0.2 and t > 0.3 else 1)" \
  "$credits_lit" "$title_lit" || fail "screenshots do not look like the credits and the title"

# The sound: after the click the disk output grew and is not silence.
read -r before after < "$SCRATCH/audio_sizes.txt"
(( after > before )) || fail "no sound was written after the click ($before -> $after bytes)"
loudest=$(python3 - "$SCRATCH/audio.raw" "$before" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) & ~1:]
samples = array.array("h", data[:len(data) & ~1])
print(max((abs(s) for s in samples), default=0))
PY
)
echo "loudest sample after the click: $loudest"
(( loudest > 500 )) || fail "the output after the click is silent"
echo "intro e2e: ok"
