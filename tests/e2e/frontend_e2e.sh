#!/usr/bin/env bash
# The menu as a player uses it, under Xvfb, with nothing but the mouse and
# the keyboard (xdotool):
#  1. From the credits over the title to the menu; on the single-player
#     page two bots (two clicks on the down arrow from the first run's 4)
#     and the second level; on the options page a name typed in, the
#     second tank and 640x480; Start.  The match has the player and two
#     bots in its player list, on that level, at 640x480.  Escape and
#     Return leave it; the EXIT word closes the game.
#  2. The game started again: every choice is back, so Start alone gives
#     the same match.
# Window dumps of the menu with each page in front, and the game's own
# screenshots of both matches, go to the artifact folder.
# Usage: frontend_e2e.sh <vantorix executable> <artifact folder> [close_window tool]
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
FONTS="$BUILD_DIR/tools/content/graphics/images"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null &&
  command -v python3 >/dev/null || { echo "SKIP: xvfb-run, xdotool, xwd or python3 missing"; exit 77; }
if ! ls "$GAME_DIR" | grep -qix 'graphics.dat' || [[ ! -f "$GAME_DIR/LEVELS/REDMESA.LEV" ]] ||
  [[ ! -f "$FONTS/font_red.GIF" ]]; then
  echo "SKIP: no Graphics.DAT, LEVELS/REDMESA.LEV or fonts (build the 'content' target first)"
  exit 77
fi

mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.png
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/first" "$SCRATCH/second" "$SCRATCH/home" "$SCRATCH/tmp"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
export ASAN_OPTIONS=detect_leaks=0

export E2E_LIB="$HERE/e2e_lib.sh" PICTURES="$HERE/e2e_pictures.py"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" SCRATCH="$2"
source "$E2E_LIB"

find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
logged() { file_has_line debug.log "$1"; }
# Surface pixels of the 640 x 480 menu.
point() { local x y; read -r x y <<< "$(to_window 640 480 "$1" "$2")"; xdotool mousemove --window "$WID" "$x" "$y"; sleep 0.3; }
click() { point "$1" "$2"; xdotool click 1; sleep "${3:-0.6}"; }
window_dump() { xwd -root -silent > "$SCRATCH/$1.xwd" && python3 "$PICTURES" window "$SCRATCH/$1.xwd" "$SCRATCH/$1.png"; }
screenshot() {
  local before; before=$(shot_count)
  xdotool key --window "$WID" Print
  wait_for 10 more_shots_than "$before" || { echo "FAIL: Print Screen saved nothing"; return 1; }
  cp "$(ls -t vantorix_*.png | head -1)" "$SCRATCH/$1.png"
}
start_game() {
  "$GAME" DEBUG > "$SCRATCH/$1.out" 2>&1 &
  PID=$!
  trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
  wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/$1.out"; print_stacks "$PID"; exit 1; }
  sleep 3
  timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
  click 600 200 1.5   # credits -> title
  click 600 200 1.5   # title -> menu
}
play_and_leave() {  # play_and_leave NAME: Start, look at the match, leave, close
  point 480 400      # the Start picture shows while the pointer is over it
  click 480 400 0
  wait_for 60 logged "Create Level Backgroundsprite" || { echo "FAIL: Start began no match"; exit 1; }
  sleep 3            # the player list is built once a second
  screenshot "$1"
  xdotool key --window "$WID" Escape
  sleep 0.5
  xdotool key --window "$WID" Return
  wait_for 20 logged "ENTER -> ExitGame" || { echo "FAIL: Escape, Return did not leave the match"; exit 1; }
  sleep 2
  click 50 465 0     # EXIT
  wait_for 30 process_ended "$PID" || { echo "FAIL: EXIT did not close the game"; exit 1; }
  wait "$PID" || { echo "FAIL: the game exited with $?"; exit 1; }
}

# ---- 1. Choosing everything ----
cd "$SCRATCH/first"
start_game first
click 85 185                 # single-player page (in front already)
click 306 213                # bots: down arrow, 4 -> 3
click 306 213                # 3 -> 2
click 317 262                # level list opens below its field
window_dump menu_single_levels
click 317 288                # the second level
window_dump menu_single
click 85 275                 # multiplayer page, join tab
window_dump menu_multi_join
click 300 190                # the "Start new game" tab
window_dump menu_multi_host
click 85 365                 # options page
click 312 197                # the name box takes the typing
xdotool key --window "$WID" --repeat 10 BackSpace
xdotool type --window "$WID" --delay 60 'Ace_42'
click 300 216                # 640x480x16Bit
click 312 266                # tank list
click 312 292                # the second tank
window_dump menu_options
click 85 185                 # back to the single-player page: Start plays it
play_and_leave first_match
cp "$XDG_CONFIG_HOME/Vantorix/settings.ini" "$SCRATCH/settings.ini"

# ---- 2. Everything is back ----
cd "$SCRATCH/second"
start_game second
click 85 365
window_dump menu_options_again
click 85 185
play_and_leave second_match
INNER

session=0
run_on_screen 1400x1100 bash "$SCRATCH/session.sh" \
  "$SCRATCH/game/$(basename "$GAME")" "$SCRATCH" || session=$?

fail() { echo "FAIL: $*"; exit 1; }
for shot in menu_single_levels menu_single menu_multi_join menu_multi_host menu_options first_match \
            menu_options_again second_match; do
  [[ -f "$SCRATCH/$shot.png" ]] && cp "$SCRATCH/$shot.png" "$ARTIFACTS/"
done
for run in first second; do
  [[ -f "$SCRATCH/$run/debug.log" ]] && tr -d '\r' < "$SCRATCH/$run/debug.log" > "$ARTIFACTS/${run}_debug.log"
  [[ -f "$SCRATCH/$run.out" ]] && cp "$SCRATCH/$run.out" "$ARTIFACTS/${run}_output.txt"
done
[[ -f "$SCRATCH/settings.ini" ]] && cp "$SCRATCH/settings.ini" "$ARTIFACTS/"
(( session == 0 )) || fail "the session ended with $session (logs in $ARTIFACTS)"

echo "stored settings:"; cat "$ARTIFACTS/settings.ini"
setting() { grep -E "^$1=" "$ARTIFACTS/settings.ini" | head -1 | cut -d= -f2- | sed -E 's/^"(.*)"$/\1/'; }
[[ "$(setting Name)" == "Ace_42" ]] || fail "the typed name was not stored"
[[ "$(setting BotCount)" == "2" ]] || fail "two bots were not stored"
[[ "$(setting SPLevel)" == "1" ]] || fail "the second level was not stored"
[[ "$(setting Tank)" == "1" ]] || fail "the second tank was not stored"
[[ "$(setting Res)" == "1" ]] || fail "640x480 was not stored"

for run in first second; do
  log="$ARTIFACTS/${run}_debug.log"
  expect_lines_in_order "$log" "ENTER -> InitGame" "ENTER -> SaveRegistrySettings" "ENTER -> LoadRegistrySettings" \
    "Start Singleplayer game" "ENTER -> StartGame" "ENTER -> Console command BORDER1" "ENTER -> ExitGame" \
    "Session End \(FormCloseQuery\) .*" || fail "the $run run did not play REDMESA from the menu and leave"
  ! grep -E 'FATALERROR|ERROR -> ' "$log" || fail "errors logged in the $run run"
  shot="$ARTIFACTS/${run}_match.png"
  read -r width height < <(python3 -c "
import sys; sys.path.insert(0, sys.argv[1]); from e2e_pictures import read_png
w, h, _ = read_png(sys.argv[2]); print(w, h)" "$HERE" "$shot")
  [[ "$width x $height" == "640 x 480" ]] || fail "the $run match ran at ${width}x${height}, not 640x480"
  # The player list: the own line in red, the others in blue, 12 px apart.
  lines=()
  for i in 0 1 2 3; do
    y=$((67 + 12 * i))
    red=$(python3 "$HERE/e2e_pictures.py" text "$shot" "$FONTS/font_red.GIF" 5 6 32 "$y")
    blue=$(python3 "$HERE/e2e_pictures.py" text "$shot" "$FONTS/font_blue.GIF" 5 6 32 "$y")
    lines+=("${red:-$blue}")
  done
  echo "$run match player list: ${lines[*]@Q}"
  [[ -n "${lines[0]}" && -n "${lines[1]}" && -n "${lines[2]}" && -z "${lines[3]}" ]] ||
    fail "the $run match does not list the player and two bots"
  printf '%s\n' "${lines[@]}" | grep -qE '^[0-9]+ ACE_42$' || fail "the $run match does not list ACE_42"
done
echo "frontend e2e: ok"
