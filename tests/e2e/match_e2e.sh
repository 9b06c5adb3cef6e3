#!/usr/bin/env bash
# A single-player match on FRAGTEMPLE, started from the command line in
# debug mode and played with real key presses and pointer moves:
# - the match shows the level around one of its start positions;
# - the arrow key drives the tank forward along its start direction and J
#   backs it up (the camera follows, so the level picture shifts);
# - moving the pointer turns the turret (the tank's square changes while
#   the level stays put);
# - holding Space fires: the debug line (F12), read from the screenshots
#   with the game's own font, counts more sprites while shots fly, and the
#   hull angle it shows is still the start direction;
# - Escape shows the exit prompt (read from the screen) and Return leaves
#   to the main menu;
# - the debug log has the level loading steps in order, every line of the
#   level's script among them, and no errors.
# The screenshots are the game's own (Print Screen); match.png, a running
# match with the head-up display and the debug line, is kept for a person
# to look at.
# Usage: match_e2e.sh <vantorix executable> <artifact folder> <close_window tool>
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
CLOSER="${3:-}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
MENU_GIF="$BUILD_DIR/tools/content/graphics/images/newmenu.GIF"
FONT_GIF="$BUILD_DIR/tools/content/graphics/images/font.GIF"
LEVEL_MEMBERS="$BUILD_DIR/tools/content/levels/FRAGTEMPLE"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null ||
  { echo "SKIP: xvfb-run, xdotool or python3 missing"; exit 77; }
ls "$GAME_DIR" | grep -qix 'graphics.dat' ||
  { echo "SKIP: no Graphics.DAT beside $GAME (build the 'content' target first)"; exit 77; }
for needed in "$GAME_DIR/LEVELS/FRAGTEMPLE.LEV" "$MENU_GIF" "$FONT_GIF" "${FONT_GIF%/*}/fontX2.GIF" \
              "$LEVEL_MEMBERS/LEVEL.BMP" "$LEVEL_MEMBERS/AUTO.FFS"; do
  [[ -f "$needed" ]] || { echo "SKIP: no $needed (build the 'content' target first)"; exit 77; }
done
[[ -n "$CLOSER" && -x "$CLOSER" ]] || { echo "usage: match_e2e.sh GAME ARTIFACTS CLOSE_WINDOW_TOOL" >&2; exit 2; }

mkdir -p "$ARTIFACTS"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
# A copy of the game folder, so nothing the run does can touch the build.
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/work" "$SCRATCH/home" "$SCRATCH/tmp" "$SCRATCH/shots"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# The X and D-Bus client libraries keep a few allocations until exit.
export ASAN_OPTIONS=detect_leaks=0

export E2E_LIB="$HERE/e2e_lib.sh"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" CLOSER="$2" SCRATCH="$3"
cd "$SCRATCH/work"
source "$E2E_LIB"

"$GAME" DEBUG --level FRAGTEMPLE --fraglimit 1 > "$SCRATCH/game.out" 2>&1 &
PID=$!
# Whatever fails below, no game outlives this session.
trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
running() { kill -0 "$PID" 2>/dev/null; }
find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/game.out"; print_stacks "$PID"; exit 1; }
match_started() { file_has_line debug.log 'Create Bots'; }
wait_for 120 match_started || { echo "FAIL: the match did not start"; cat "$SCRATCH/game.out"; exit 1; }
sleep 3
timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true

shot() {  # shot NAME: the game's own Print Screen key
  local before; before=$(shot_count)
  xdotool key Print
  wait_for 10 more_shots_than "$before" || { echo "FAIL: Print Screen saved nothing ($1)"; exit 1; }
  cp "$(ls -t vantorix_*.png | head -1)" "$SCRATCH/shots/$1.png"
}
surface_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }
eval "$(xdotool getwindowgeometry --shell "$WID")"
# Window coordinates of a surface pixel's centre: the surface is scaled
# into the window keeping its shape, centred with black bars.
to_window() {
  python3 - "$WIDTH" "$HEIGHT" "$SW" "$SH" "$1" "$2" <<'PY'
import sys
ow, oh, sw, sh, sx, sy = map(int, sys.argv[1:])
if ow * sh > oh * sw:
    h = oh; w = (oh * sw + sh // 2) // sh
else:
    w = ow; h = (ow * sh + sw // 2) // sw
x0, y0 = (ow - w) // 2, (oh - h) // 2
print(x0 + int((sx + 0.5) * w / sw), y0 + int((sy + 0.5) * h / sh))
PY
}
point_at() { local x y; read -r x y <<< "$(to_window "$1" "$2")"; xdotool mousemove --window "$WID" "$x" "$y"; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

shot first
read -r SW SH <<< "$(surface_size "$SCRATCH/shots/first.png")"
echo "$SW $SH" > "$SCRATCH/surface.txt"
# The pointer well away from the tank in the middle of the screen.
point_at $((SW / 2 + 220)) $((SH / 2 - 150))
sleep 1
shot still_a
sleep 0.7
shot still_b
point_at $((SW / 2 - 230)) $((SH / 2 + 160))
sleep 1
shot aimed
hold Up 1.2
sleep 0.5
shot forward
hold j 1.0
sleep 0.5
shot backward
# The debug line counts the sprites: shots are sprites.
xdotool key F12
sleep 0.7
shot before_fire
xdotool keydown space
sleep 0.5
shot firing
sleep 0.3
shot match
xdotool keyup space
sleep 1.5
shot quiet
xdotool key Escape
sleep 0.7
shot prompt
xdotool key Return
sleep 2
shot menu
running || { echo "FAIL: the game ended on leaving the match"; cat "$SCRATCH/game.out"; exit 1; }

"$CLOSER" Vantorix || { echo "FAIL: could not ask the window to close"; exit 1; }
wait_for_exit "$PID" 30 || { echo "FAIL: still running after close"; exit 1; }
wait "$PID" || { echo "FAIL: the game exited with $?"; cat "$SCRATCH/game.out"; exit 1; }
INNER

run_on_screen 1400x1100 \
  bash "$SCRATCH/session.sh" "$SCRATCH/game/$(basename "$GAME")" "$CLOSER" "$SCRATCH"

fail() { echo "FAIL: $*"; exit 1; }
cp "$SCRATCH/shots/match.png" "$ARTIFACTS/match.png"
rm -rf "$ARTIFACTS/match_shots"
cp -r "$SCRATCH/shots" "$ARTIFACTS/match_shots"
tr -d '\r' < "$SCRATCH/work/debug.log" > "$ARTIFACTS/match_debug.log"
cp "$SCRATCH/game.out" "$ARTIFACTS/match_game_output.txt"
LOG="$ARTIFACTS/match_debug.log"

# The loading steps in order, with every line of the level's script, as
# the level generator wrote it, between extraction and the sprites.
ere() { sed -e 's/[][\\.*^$+?(){}|]/\\&/g' <<< "$1"; }
script_lines=()
while IFS= read -r line; do
  [[ -n "$line" ]] && script_lines+=("ENTER -> Console command $(ere "$line")")
done < <(tr -d '\r' < "$LEVEL_MEMBERS/AUTO.FFS")
((${#script_lines[@]} >= 8)) || fail "the level script has only ${#script_lines[@]} lines"
expect_lines_in_order "$LOG" \
  "ENTER -> QuickStart FRAGTEMPLE" "ENTER -> StartGame" "Extract Levels" \
  "ENTER -> Console command OPEN /.+/AUTO\.FFS" "${script_lines[@]}" \
  "Create Level Backgroundsprite" "Create Collision Map Backgroundsprite" "Create Bots" \
  "ENTER -> ExitGame" "Session End \(FormCloseQuery\) .+" || fail "the log is not in the expected order"
[[ $(grep -c '^ENTER -> StartGame$' "$LOG") -eq 1 ]] || fail "the match was started more than once"
! grep -E 'FATALERROR|ERROR -> ' "$LOG" || fail "errors logged"

python3 - "$SCRATCH/shots" "$LEVEL_MEMBERS" "$MENU_GIF" "$HERE" "$FONT_GIF" "$HERE/../.." <<'PY' ||
import math, os, re, sys
sys.path.insert(0, sys.argv[4])
from e2e_pictures import glyph_order, read_font_text, read_gif, read_png
from level_view import LevelPicture, view_offset

shots, members, menu_gif, _, font_gif, source = sys.argv[1:7]
font_x2_gif = os.path.join(os.path.dirname(font_gif), "fontX2.GIF")
def load(name):
    w, h, px = read_png(os.path.join(shots, name + ".png"))
    return px
problems = []
def check(ok, text):
    print(("ok:   " if ok else "FAIL: ") + text)
    if not ok: problems.append(text)

level = LevelPicture(os.path.join(members, "LEVEL.BMP"))
starts = []
for line in open(os.path.join(members, "AUTO.FFS"), newline="").read().replace("\r", "\n").split("\n"):
    if line.upper().startswith("ADDSP "):
        x, y, a = map(int, line.split(" ")[1].split(","))
        starts.append((x, y, a))

still_a, still_b, aimed = load("still_a"), load("still_b"), load("aimed")
H, W = len(still_a), len(still_a[0])
cx, cy = W // 2, H // 2
# The tank's box is 32 x 32 with its top-left corner at the middle of the
# screen less 16; its picture and turret reach a little beyond the box.
def near_tank(x, y, margin=48): return abs(x - cx) < margin and abs(y - cy) < margin
def hud(x, y): return y < 16 or y > H - 40 or (x < 100 and y < 60) or (x > W - 80 and y < 110)

def view(name, pixels):
    offset, votes, total = view_offset(level, pixels, lambda x, y: hud(x, y) or near_tank(x, y, 60))
    print("%s: view offset %s (%d of %d strips agree)" % (name, offset, votes, total))
    check(offset is not None and votes >= 12 and votes * 2 > total, name + " shows the level picture")
    return offset

def differing(a, b, region):
    return sum(1 for y in range(H) for x in range(W) if region(x, y) and a[y][x] != b[y][x])

# Standing still: the view is one of the level's start positions.
v_still = view("still_b", still_b)
tank_at = (v_still[0] + cx - 16, v_still[1] + cy - 16) if v_still else None
start = next((s for s in starts if tank_at and (s[0], s[1]) == tank_at), None)
check(start is not None, "the tank stands on a start position of the level (tank box at %s)" % (tank_at,))
check(view("still_a", still_a) == v_still, "the view stays while nothing is pressed")

# The pointer turns the turret: the tank's square changes, nothing else moves.
tank_square = lambda x, y: near_tank(x, y, 40)
calm = differing(still_a, still_b, tank_square)
turned = differing(still_b, aimed, tank_square)
print("tank square: %d pixels change standing still, %d after the pointer moved" % (calm, turned))
check(view("aimed", aimed) == v_still, "moving the pointer does not move the tank")
check(calm <= 20 and turned >= 60, "the turret follows the pointer")

# Driving: forward along the start direction, then back.
forward, backward = load("forward"), load("backward")
v_fwd, v_back = view("forward", forward), view("backward", backward)
if v_still and v_fwd and v_back and start:
    angle = start[2] * 2 * math.pi / 256
    heading = (math.sin(-angle), math.cos(-angle))  # 0 is down, 64 left
    def along(a, b): return (b[0] - a[0]) * heading[0] + (b[1] - a[1]) * heading[1]
    def across(a, b): return abs((b[0] - a[0]) * heading[1] - (b[1] - a[1]) * heading[0])
    print("forward %.1f px (%.1f across), back %.1f px (%.1f across)"
          % (along(v_still, v_fwd), across(v_still, v_fwd), along(v_fwd, v_back), across(v_fwd, v_back)))
    check(along(v_still, v_fwd) >= 40 and across(v_still, v_fwd) <= 3, "the arrow key drives the tank forward")
    check(along(v_fwd, v_back) <= -20 and across(v_fwd, v_back) <= 3, "J backs the tank up")

# Firing: the debug line (F12) counts more sprites while Space is held,
# and fewer again once the shots have flown out.
before_fire, firing, match, quiet = load("before_fire"), load("firing"), load("match"), load("quiet")
check(view("firing", firing) == v_back and view("quiet", quiet) == v_back, "firing does not move the tank")
order = glyph_order(os.path.join(source, "src", "resources", "bitmap_font.h"))
def debug_line(name, pixels):
    text = read_font_text(pixels, font_gif, order, 5, 6, 20, 0, 110)
    print("%s debug line: %s" % (name, text.strip()))
    m = re.search(r"FPS +(\d+) +A +(\d+) +ALL SPRITES +(\d+) +DRAW SPRITES +(\d+)", text)
    check(m is not None, name + " shows the debug line")
    return tuple(map(int, m.groups())) if m else (0, -1, 0, 0)
_, angle, sprites_before, _ = debug_line("before_fire", before_fire)
sprites_firing = debug_line("firing", firing)[2]
sprites_match = debug_line("match", match)[2]
sprites_quiet = debug_line("quiet", quiet)[2]
check(start is not None and angle == start[2], "the hull still points the start direction after driving straight")
check(sprites_before >= 3, "the level picture, collision map and tank are sprites (%d)" % sprites_before)
# One shot leaves per frame at most and flies a quarter of a second, so a
# slow machine sees only a few at a time.
check(min(sprites_firing, sprites_match) > sprites_before and max(sprites_firing, sprites_match) >= sprites_before + 2,
      "holding Space fires: %d sprites before, %d and %d while firing" % (sprites_before, sprites_firing, sprites_match))
check(sprites_quiet < min(sprites_firing, sprites_match), "the shots are gone after Space is let go (%d)" % sprites_quiet)

# The exit prompt, in the double-size font across the middle of the screen.
prompt = load("prompt")
def middle_line(pixels):
    return read_font_text(pixels, font_x2_gif, order, 10, 12, cx - 220, cy, 46).strip()
print("middle line before Escape: '%s', after: '%s'" % (middle_line(quiet), middle_line(prompt)))
check(middle_line(quiet) == "" and middle_line(prompt) == "PRESS ENTER TO EXIT OR ESC TO CONTINUE PLAYING",
      "Escape shows the exit prompt")

# Return leaves to the menu: its picture wherever the menu draws nothing over it.
mw, mh, shot = read_png(os.path.join(shots, "menu.png"))
gw, gh, menu = read_gif(menu_gif)
check((mw, mh) == (gw, gh) == (640, 480), "the menu screen is 640 x 480 (%dx%d)" % (mw, mh))
if (mw, mh) == (gw, gh):
    covered = lambda x, y: x < 140 or y < 110 or (420 <= x < 545 and 350 <= y < 465)
    same = total = 0
    for y in range(mh):
        for x in range(mw):
            if covered(x, y): continue
            total += 1
            if all(abs(p - q) <= 8 for p, q in zip(shot[y][x], menu[y][x])): same += 1
    print("menu picture match: %d of %d pixels" % (same, total))
    check(same >= 0.98 * total, "Return at the exit prompt leaves to the menu")
sys.exit(1 if problems else 0)
PY
  fail "the screenshots do not show the expected match (all of them in $ARTIFACTS/match_shots)"
echo "match e2e: ok"
