#!/usr/bin/env bash
# The real program in debug mode: two clicks lead from the credits over the
# title to the main menu, which shows the menu picture; a click on the EXIT
# word ends the program through the normal shutdown.
# Usage: menu_e2e.sh <vantorix executable> <artifact folder> [close_window tool]
# (the close tool is not needed: the EXIT word is what closes the window)
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
MENU_GIF="$BUILD_DIR/tools/content/graphics/images/newmenu.GIF"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null ||
  { echo "SKIP: xvfb-run, xdotool or python3 missing"; exit 77; }
if ! ls "$GAME_DIR" | grep -qix 'graphics.dat' || [[ ! -f "$MENU_GIF" ]]; then
  echo "SKIP: no Graphics.DAT beside $GAME or no $MENU_GIF (build the 'content' target first)"
  exit 77
fi

mkdir -p "$ARTIFACTS"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
# A copy of the game folder, so nothing the run does can touch the build.
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/work" "$SCRATCH/home" "$SCRATCH/tmp"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# The X and D-Bus client libraries keep a few allocations until exit.
export ASAN_OPTIONS=detect_leaks=0

export E2E_LIB="$HERE/e2e_lib.sh"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" SCRATCH="$2"
cd "$SCRATCH/work"

source "$E2E_LIB"
running() { kill -0 "$PID" 2>/dev/null; }

"$GAME" DEBUG > "$SCRATCH/game.out" 2>&1 &
PID=$!
# Whatever fails below, no game outlives this session.
trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/game.out"; print_stacks "$PID"; exit 1; }
sleep 3

# Window coordinates of a surface pixel's centre: the 640x480 surface is
# scaled into the window keeping its shape, centred with black bars.
eval "$(xdotool getwindowgeometry --shell "$WID")"
to_window() {
  python3 - "$WIDTH" "$HEIGHT" "$1" "$2" <<'PY'
import sys
ow, oh, sx, sy = map(int, sys.argv[1:])
if ow * 480 > oh * 640:
    h = oh; w = (oh * 640 + 240) // 480
else:
    w = ow; h = (ow * 480 + 320) // 640
x0, y0 = (ow - w) // 2, (oh - h) // 2
print(x0 + int((sx + 0.5) * w / 640), y0 + int((sy + 0.5) * h / 480))
PY
}
echo "window ${WIDTH}x${HEIGHT}" > "$SCRATCH/geometry.txt"

read -r MX MY <<< "$(to_window 600 200)"
xdotool mousemove --window "$WID" "$MX" "$MY" click 1   # credits -> title
sleep 2
xdotool click 1                                          # title -> menu
sleep 2

before=$(shot_count)
timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
xdotool key --window "$WID" Print
wait_for 10 more_shots_than "$before" || { echo "FAIL: Print Screen saved nothing"; exit 1; }
cp "$(ls -t vantorix_*.png | head -1)" "$SCRATCH/menu.png"
running || { echo "FAIL: the game ended before the EXIT click"; exit 1; }

read -r EX EY <<< "$(to_window 50 465)"
echo "EXIT at window $EX,$EY" >> "$SCRATCH/geometry.txt"
xdotool mousemove --window "$WID" "$EX" "$EY"
sleep 0.5
xdotool click 1
wait_for 30 bash -c "! kill -0 $PID 2>/dev/null" || { echo "FAIL: still running after the EXIT click"; exit 1; }
wait "$PID" || { echo "FAIL: the game exited with $?"; cat "$SCRATCH/game.out"; exit 1; }
INNER

run_on_screen 1400x1100 \
  bash "$SCRATCH/session.sh" "$SCRATCH/game/$(basename "$GAME")" "$SCRATCH"

fail() { echo "FAIL: $*"; exit 1; }
cp "$SCRATCH/menu.png" "$SCRATCH/geometry.txt" "$ARTIFACTS/"
tr -d '\r' < "$SCRATCH/work/debug.log" > "$ARTIFACTS/menu_debug.log"
cp "$SCRATCH/game.out" "$ARTIFACTS/menu_game_output.txt"
LOG="$ARTIFACTS/menu_debug.log"
grep -q '^Session End (FormCloseQuery) ' "$LOG" || fail "no session end after the EXIT click"
! grep -E 'FATALERROR|ERROR -> ' "$LOG" || fail "errors logged"

# The screenshot is the menu picture wherever the menu draws nothing over it.
python3 - "$SCRATCH/menu.png" "$MENU_GIF" "$HERE" <<'PY' || fail "the screenshot is not the menu"
import sys
sys.path.insert(0, sys.argv[3])
from e2e_pictures import read_gif, read_png

sw, sh, shot = read_png(sys.argv[1])
gw, gh, menu = read_gif(sys.argv[2])
assert (sw, sh) == (640, 480) == (gw, gh), "sizes %dx%d and %dx%d" % (sw, sh, gw, gh)
# Left column: buttons, EXIT word, debug marks; top rows: debug text and
# the status line; the Start picture only while hovered.
def covered(x, y):
    return x < 140 or y < 110 or (420 <= x < 545 and 350 <= y < 465)
same = total = 0
for y in range(480):
    for x in range(640):
        if covered(x, y): continue
        total += 1
        a, b = shot[y][x], menu[y][x]
        if all(abs(p - q) <= 8 for p, q in zip(a, b)): same += 1
lit = sum(1 for row in menu for p in row if any(p))
print("menu picture match: %d of %d pixels; picture lit share %.3f" % (same, total, lit / (640.0 * 480)))
sys.exit(0 if same >= 0.98 * total and lit > 0.3 * 640 * 480 else 1)
PY
echo "menu e2e: ok"
