#!/usr/bin/env bash
# Computer tanks in the real program, under Xvfb:
#  1. "vantorix DEBUG --level FRAGTEMPLE --bots 6 --fraglimit 2" with the
#     player never touching anything: the bots fight, one of them reaches
#     two frags, the match-end picture shows "PLAYER <name> HAS WON THE
#     MATCH WITH 2 FRAGS" and the game goes back to the menu by itself.
#  2. "vantorix DEBUG" clicked through to the menu and left alone: the
#     demo starts about 21 s later; a click ends it without reaching the
#     EXIT button under the pointer, and the menu is back.
# Screenshots (the game's own Print Screen) of the running match, the
# match-end picture and the demo go to the artifact folder.
# Usage: bots_e2e.sh <vantorix executable> <artifact folder> <close_window tool>
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
CLOSER="${3:+$(realpath "$3")}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
FONT_GIF="$BUILD_DIR/tools/content/graphics/images/fontX2.GIF"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null ||
  { echo "SKIP: xvfb-run, xdotool or python3 missing"; exit 77; }
if ! ls "$GAME_DIR" | grep -qix 'graphics.dat' || [[ ! -f "$GAME_DIR/LEVELS/FRAGTEMPLE.LEV" ]] ||
  [[ ! -f "$FONT_GIF" ]]; then
  echo "SKIP: no Graphics.DAT, LEVELS/FRAGTEMPLE.LEV or $FONT_GIF (build the 'content' target first)"
  exit 77
fi
[[ -n "$CLOSER" && -x "$CLOSER" ]] || { echo "usage: bots_e2e.sh GAME ARTIFACTS CLOSE_WINDOW_TOOL" >&2; exit 2; }

mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.png
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
# A copy of the game folder, so nothing the run does can touch the build.
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/match" "$SCRATCH/demo" "$SCRATCH/home" "$SCRATCH/tmp"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# The X and D-Bus client libraries keep a few allocations until exit.
export ASAN_OPTIONS=detect_leaks=0

export E2E_LIB="$HERE/e2e_lib.sh"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" CLOSER="$2" SCRATCH="$3"
source "$E2E_LIB"

screenshot() {  # screenshot NAME: the game's own Print Screen key
  local before; before=$(shot_count)
  xdotool key --window "$WID" Print
  wait_for 10 more_shots_than "$before" || { echo "FAIL: Print Screen saved nothing"; return 1; }
  cp "$(ls -t vantorix_*.png | head -1)" "$SCRATCH/$1.png"
}
find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
logged() { file_has_line debug.log "$1"; }
logged_after() {  # logged_after FIRST SECOND: SECOND on a line after FIRST
  [[ -f debug.log ]] && tr -d '\r' < debug.log | awk -v a="$1" -v b="$2" '$0 == a { seen = 1 } seen && $0 == b { found = 1 } END { exit !found }'
}
close_game() {
  $CLOSER Vantorix || { echo "FAIL: could not ask the window to close"; return 1; }
  wait_for 30 process_ended "$PID" || { echo "FAIL: still running after close"; return 1; }
  wait "$PID" || { echo "FAIL: the game exited with $?"; return 1; }
}

# ---- 1. A bot match that ends by itself ----
cd "$SCRATCH/match"
"$GAME" DEBUG --level FRAGTEMPLE --bots 6 --fraglimit 2 > "$SCRATCH/match.out" 2>&1 &
PID=$!
# Whatever fails below, no game outlives this session.
trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/match.out"; print_stacks "$PID"; exit 1; }
wait_for 30 logged "ENTER -> QuickStart FRAGTEMPLE" || { echo "FAIL: the match did not start"; exit 1; }
sleep 4
timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
screenshot bots_match
date +%s > "$SCRATCH/match_start.txt"
wait_for 100 logged "ENTER -> Fragend" || { echo "FAIL: no bot won the match within 100 s"; exit 1; }
date +%s > "$SCRATCH/match_end.txt"
# The match-end picture stays up for about three seconds.
screenshot bots_match_end
wait_for 20 logged_after "ENTER -> Fragend" "ENTER -> ExitGame" ||
  { echo "FAIL: the match-end picture did not lead back to the menu"; exit 1; }
sleep 1
kill -0 "$PID" 2>/dev/null || { echo "FAIL: the game ended instead of showing the menu"; exit 1; }
close_game

# ---- 2. The demo of a menu left alone ----
cd "$SCRATCH/demo"
"$GAME" DEBUG > "$SCRATCH/demo.out" 2>&1 &
PID=$!
wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/demo.out"; print_stacks "$PID"; exit 1; }
sleep 3
timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
# Both clicks with the pointer over the EXIT word, where it then stays.
read -r EX EY <<< "$(to_window 640 480 50 465)"
xdotool mousemove --window "$WID" "$EX" "$EY" click 1   # credits -> title
sleep 1
xdotool click 1                                          # title -> menu
date +%s > "$SCRATCH/menu_shown.txt"
wait_for 40 logged "ENTER -> StartDemo" || { echo "FAIL: no demo within 40 s of an idle menu"; exit 1; }
date +%s > "$SCRATCH/demo_start.txt"
sleep 4
screenshot bots_demo
# The match surface is 800 x 600 and the window changed with it.  The
# pointer goes where EXIT will be once the menu is back; the menu then
# hovers it there, so a press that leaked through would close the game.
read -r DX DY <<< "$(to_window 800 600 50 465)"
xdotool mousemove --window "$WID" "$DX" "$DY"
sleep 0.5
xdotool click 1
wait_for 10 logged_after "ENTER -> StartDemo" "ENTER -> ExitGame" || { echo "FAIL: the click did not end the demo"; exit 1; }
sleep 2
kill -0 "$PID" 2>/dev/null || { echo "FAIL: the click that ended the demo also pressed EXIT"; exit 1; }
screenshot bots_menu_after_demo
close_game
INNER

session=0
run_on_screen 1400x1100 ${BOTS_E2E_TRACE:+env} \
  bash ${BOTS_E2E_TRACE:+-x} "$SCRATCH/session.sh" "$SCRATCH/game/$(basename "$GAME")" "$CLOSER" "$SCRATCH" ||
  session=$?

fail() { echo "FAIL: $*"; exit 1; }
# Whatever the session got to, keep it for a person to look at.
for shot in bots_match bots_match_end bots_demo bots_menu_after_demo; do
  [[ -f "$SCRATCH/$shot.png" ]] && cp "$SCRATCH/$shot.png" "$ARTIFACTS/"
done
for part in match demo; do
  [[ -f "$SCRATCH/$part/debug.log" ]] && tr -d '\r' < "$SCRATCH/$part/debug.log" > "$ARTIFACTS/bots_${part}_debug.log"
  [[ -f "$SCRATCH/$part.out" ]] && cp "$SCRATCH/$part.out" "$ARTIFACTS/bots_${part}_output.txt"
done
(( session == 0 )) || fail "the session ended with $session (logs in $ARTIFACTS)"
echo "match lasted about $(( $(cat "$SCRATCH/match_end.txt") - $(cat "$SCRATCH/match_start.txt") )) s after the first screenshot"
idle=$(( $(cat "$SCRATCH/demo_start.txt") - $(cat "$SCRATCH/menu_shown.txt") ))
echo "demo started $idle s after the menu appeared"
(( idle >= 18 && idle <= 25 )) || fail "the demo should start on the 21st second of an idle menu, not after $idle s"

MATCH_LOG="$ARTIFACTS/bots_match_debug.log"
DEMO_LOG="$ARTIFACTS/bots_demo_debug.log"
expect_lines_in_order "$MATCH_LOG" "ENTER -> QuickStart FRAGTEMPLE" "Create Bots" "ENTER -> Fragend" "ENTER -> ExitGame" \
  "Session End \(FormCloseQuery\) .*" || fail "the match log is not start, match end, menu, close"
expect_lines_in_order "$DEMO_LOG" "ENTER -> StartDemo" "ENTER -> StartGame" "Create Bots" "ENTER -> ExitGame" \
  "Session End \(FormCloseQuery\) .*" || fail "the demo log is not demo, menu, close"
! grep -E 'FATALERROR|ERROR -> ' "$MATCH_LOG" "$DEMO_LOG" || fail "errors logged"
[[ $(grep -c '^ENTER -> StartDemo$' "$DEMO_LOG") -eq 1 ]] || fail "more than one demo started"

# The pictures: the match and the demo show a lit level; the match-end
# picture carries a bot's winner text on its bottom line (the 800 x 600
# surface of a match puts it at y 534).
for shot in bots_match bots_demo; do
  lit=$(python3 "$HERE/e2e_pictures.py" lit "$ARTIFACTS/$shot.png")
  echo "$shot: non-black share $lit"
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.5 else 1)" "$lit" || fail "$shot is mostly black"
done
read -r width height < <(python3 -c "
import sys; sys.path.insert(0, sys.argv[1]); from e2e_pictures import read_png
w, h, _ = read_png(sys.argv[2]); print(w, h)" "$HERE" "$ARTIFACTS/bots_match_end.png")
text_y=$(( width == 640 ? 440 : 534 ))
winner=$(python3 "$HERE/e2e_pictures.py" text "$ARTIFACTS/bots_match_end.png" "$FONT_GIF" 10 12 76 "$text_y")
echo "match-end text: '$winner'"
[[ "$winner" =~ ^PLAYER\ .+\ HAS\ WON\ THE\ MATCH\ WITH\ 2\ FRAGS$ ]] || fail "the match-end picture shows no bot's win"
echo "bots e2e: ok"
