#!/usr/bin/env bash
# The game as a player installs it: `cmake --install` of this build into a
# scratch prefix, then
# - the layout: P/bin/vantorix is a relative link to P/lib/vantorix/vantorix,
#   the data sits beside it, and nothing the build only makes for people
#   (contact sheet, level previews) is installed;
# - the desktop entry passes desktop-file-validate and names the command
#   and the icon; the icon is there in every hicolor size, each PNG as many
#   pixels wide and high as its folder says, clear in the corners and
#   solid in the middle;
# - moved elsewhere as a whole, the tree still runs: `vantorix --version`
#   through PATH, and a headless benchmark with two bots (levels, tanks
#   and bot paths all found from the executable's own folder);
# - under Xvfb, the desktop entry's command started from an empty writable
#   folder with a quick start shows a match with the level picture and two
#   bots (screenshot with the debug line), and writes debug.log and the
#   screenshot into that folder;
# - started from a folder no one can write to, it writes debug.log and its
#   screenshots into $XDG_DATA_HOME/Vantorix, and with XDG_DATA_HOME unset
#   into ~/.local/share/Vantorix.
# Usage: install_e2e.sh <vantorix executable> <artifact folder> <close_window tool>
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
CLOSER="${3:-}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
SOURCE_DIR="$(cd "$HERE/../.." && pwd)"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
FONT_GIF="$BUILD_DIR/tools/content/graphics/images/font.GIF"
LEVEL_BMP="$BUILD_DIR/tools/content/levels/FRAGTEMPLE/LEVEL.BMP"
ICON_SIZES=(16 32 48 64 128 256)

for tool in xvfb-run xdotool python3 desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
for needed in "$GAME_DIR/Graphics.DAT" "$GAME_DIR/LEVELS/FRAGTEMPLE.LEV" "$FONT_GIF" "$LEVEL_BMP" \
              "$BUILD_DIR/icons/hicolor/256x256/apps/vantorix.png"; do
  [[ -f "$needed" ]] || { echo "SKIP: no $needed (build the 'content' target first)"; exit 77; }
done
[[ -n "$CLOSER" && -x "$CLOSER" ]] || { echo "usage: install_e2e.sh GAME ARTIFACTS CLOSE_WINDOW_TOOL" >&2; exit 2; }

mkdir -p "$ARTIFACTS"
SCRATCH="$(mktemp -d)"
trap 'chmod -R u+w "$SCRATCH" 2>/dev/null; rm -rf "$SCRATCH"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- Install, then move the whole tree: nothing may depend on the prefix.
cmake --install "$BUILD_DIR" --prefix "$SCRATCH/staging" > "$ARTIFACTS/install_log.txt" 2>&1 ||
  { cat "$ARTIFACTS/install_log.txt"; echo "FAIL: cmake --install"; exit 1; }
mv "$SCRATCH/staging" "$SCRATCH/prefix"
PREFIX="$SCRATCH/prefix"
(cd "$PREFIX" && find . | sort) > "$ARTIFACTS/installed_files.txt"

[[ -L "$PREFIX/bin/vantorix" ]] || fail "bin/vantorix is not a symbolic link"
[[ "$(readlink "$PREFIX/bin/vantorix")" == ../* ]] ||
  fail "bin/vantorix points to '$(readlink "$PREFIX/bin/vantorix")', not a relative path"
[[ "$(realpath "$PREFIX/bin/vantorix")" == "$PREFIX/lib/vantorix/vantorix" ]] ||
  fail "bin/vantorix leads to $(realpath -m "$PREFIX/bin/vantorix")"
[[ -x "$PREFIX/lib/vantorix/vantorix" ]] || fail "no executable lib/vantorix/vantorix"
for data in Graphics.DAT Sounds.DAT Music.DAT bots.txt LEVELS/FRAGTEMPLE.LEV LEVELS/REDMESA.LEV \
            LEVELS/RIVERSIDE.LEV TANKS/Enforcer.TK TANKS/Pirate.TK TANKS/Viper.TK bots/FRAGTEMPLE_1.bot; do
  [[ -f "$PREFIX/lib/vantorix/$data" ]] || fail "lib/vantorix/$data is not installed"
done
extra=$(cd "$PREFIX" && find . -type f -name '*.png' ! -path './share/icons/hicolor/*' | head -3)
[[ -z "$extra" ]] || fail "build-only pictures installed: $extra"
[[ $(cd "$PREFIX/lib/vantorix" && find . -maxdepth 1 -type f | wc -l) -eq 5 ]] ||
  fail "lib/vantorix holds more than the game and its four data files: $(ls "$PREFIX/lib/vantorix")"

# --- Desktop entry and icon.
DESKTOP="$PREFIX/share/applications/vantorix.desktop"
if [[ -f "$DESKTOP" ]]; then
  desktop-file-validate "$DESKTOP" > "$SCRATCH/validate.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$SCRATCH/validate.txt")"
  [[ ! -s "$SCRATCH/validate.txt" ]] || fail "desktop-file-validate complains: $(cat "$SCRATCH/validate.txt")"
  grep -qx 'Icon=vantorix' "$DESKTOP" || fail "the desktop entry does not name the icon 'vantorix'"
else
  fail "no share/applications/vantorix.desktop"
fi
EXEC_LINE=$(sed -n 's/^Exec=//p' "$DESKTOP" 2>/dev/null | head -1)
[[ "$EXEC_LINE" == vantorix* ]] || fail "the desktop entry runs '$EXEC_LINE', not the vantorix command"
python3 - "$PREFIX/share/icons/hicolor" "${ICON_SIZES[@]}" <<'PY' || fail "the icons are wrong"
import os, struct, sys, zlib
root, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
ok = True
for size in sizes:
    path = os.path.join(root, "%dx%d" % (size, size), "apps", "vantorix.png")
    if not os.path.isfile(path):
        print("FAIL: no %s" % path); ok = False; continue
    data = open(path, "rb").read()
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    # Alpha of the corner and middle pixels, from the inflated RGBA rows.
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT": idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    def alpha(x, y):
        row = raw[y * stride:(y + 1) * stride]
        assert row[0] in (0, 1), "only the None and Sub filters are read here"
        value = 0
        for i in range(x + 1):
            byte = row[1 + 4 * i + 3]
            value = byte if row[0] == 0 else (value + byte) & 255
        return value
    corners = [alpha(0, 0), alpha(width - 1, 0), alpha(0, height - 1), alpha(width - 1, height - 1)]
    middle = alpha(width // 2, height // 2)
    good = (width, height) == (size, size) and (depth, colour) == (8, 6) and corners == [0] * 4 and middle == 255
    print("%s: %dx%d, depth %d, colour type %d, corner alpha %s, middle alpha %d"
          % ("ok  " if good else "FAIL", width, height, depth, colour, corners, middle))
    ok = ok and good
sys.exit(0 if ok else 1)
PY
cp "$PREFIX/share/icons/hicolor/256x256/apps/vantorix.png" "$ARTIFACTS/icon_256.png" 2>/dev/null || true
cp "$PREFIX/share/icons/hicolor/32x32/apps/vantorix.png" "$ARTIFACTS/icon_32.png" 2>/dev/null || true

# --- The command on the PATH, headless.
mkdir -p "$SCRATCH/home" "$SCRATCH/tmp" "$SCRATCH/xdg-data" "$SCRATCH/work" "$SCRATCH/work-headless"
export HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/home/.config" TMPDIR="$SCRATCH/tmp"
export PATH="$PREFIX/bin:$PATH" ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
VERSION_NUMBER=$(grep -oE 'kVersionNumber = "[0-9.]+"' "$SOURCE_DIR/src/shell/version.h" | grep -oE '[0-9.]+')
[[ "$(cd "$SCRATCH/work-headless" && vantorix --version)" == "Vantorix version $VERSION_NUMBER" ]] ||
  fail "vantorix --version on the PATH does not print the version"
if (cd "$SCRATCH/work-headless" &&
    SDL_VIDEODRIVER=dummy timeout 300 vantorix --benchmark 30 --level FRAGTEMPLE --bots 2 > "$SCRATCH/bench.out" 2>&1); then
  grep -q '^frame_us .* frames=30 ' "$SCRATCH/bench.out" || fail "no benchmark line: $(cat "$SCRATCH/bench.out")"
else
  fail "the installed game cannot play FRAGTEMPLE headless: $(cat "$SCRATCH/bench.out")"
fi
# With the working folder read-only and XDG_DATA_HOME unset: ~/.local/share.
READ_ONLY="$SCRATCH/read-only"
mkdir -p "$READ_ONLY"
chmod a-w "$READ_ONLY"
if touch "$READ_ONLY/.probe" 2>/dev/null; then
  # Permissions do not stop root; a folder of /proc cannot take files at all.
  rm -f "$READ_ONLY/.probe"
  READ_ONLY=/proc
fi
(cd "$READ_ONLY" && unset XDG_DATA_HOME && SDL_VIDEODRIVER=dummy timeout 300 \
   vantorix DEBUG --benchmark 5 --level FRAGTEMPLE > "$SCRATCH/bench_ro.out" 2>&1) ||
  fail "the benchmark from a read-only folder failed: $(cat "$SCRATCH/bench_ro.out")"
[[ -f "$HOME/.local/share/Vantorix/debug.log" ]] ||
  fail "from a read-only folder without XDG_DATA_HOME, debug.log is not in ~/.local/share/Vantorix"

# --- Under X: from the desktop entry's command, then from a read-only folder.
export XDG_DATA_HOME="$SCRATCH/xdg-data"
export E2E_LIB="$HERE/e2e_lib.sh"
unset SDL_VIDEODRIVER
mkdir -p "$SCRATCH/shots"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
CLOSER="$1" SCRATCH="$2" EXEC_LINE="$3" READ_ONLY="$4"
source "$E2E_LIB"

# play NAME FOLDER OUTPUT_FOLDER: a quick start from FOLDER, with the log and
# the screenshot expected in OUTPUT_FOLDER; the shot is kept as NAME.png.
play() {
  local name="$1" folder="$2" output="$3"
  cd "$folder"
  # The desktop entry's command line, as a launcher would run it.
  $EXEC_LINE DEBUG --level FRAGTEMPLE --bots 2 --fraglimit 0 > "$SCRATCH/$name.out" 2>&1 &
  PID=$!
  trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
  find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
  wait_for 120 find_window || { echo "FAIL: $name: no window"; cat "$SCRATCH/$name.out"; print_stacks "$PID"; exit 1; }
  match_started() { file_has_line "$output/debug.log" 'Create Bots'; }
  wait_for 120 match_started || { echo "FAIL: $name: no match in $output/debug.log"; cat "$SCRATCH/$name.out"; exit 1; }
  sleep 3
  timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null || true
  xdotool key F12
  sleep 0.7
  local before; before=$(cd "$output" && shot_count)
  xdotool key Print
  in_output() { [[ "$(cd "$output" && shot_count)" -gt "$before" ]]; }
  wait_for 10 in_output || { echo "FAIL: $name: Print Screen saved nothing in $output"; exit 1; }
  cp "$(ls -t "$output"/vantorix_*.png | head -1)" "$SCRATCH/shots/$name.png"
  "$CLOSER" Vantorix || { echo "FAIL: $name: could not ask the window to close"; exit 1; }
  wait_for_exit "$PID" 30 || { echo "FAIL: $name: still running after close"; exit 1; }
  wait "$PID" || { echo "FAIL: $name: the game exited with $?"; cat "$SCRATCH/$name.out"; exit 1; }
  trap - EXIT
}
play from_work "$SCRATCH/work" "$SCRATCH/work"
play from_read_only "$READ_ONLY" "$XDG_DATA_HOME/Vantorix"
INNER
run_on_screen 1400x1100 \
  bash "$SCRATCH/session.sh" "$CLOSER" "$SCRATCH" "$EXEC_LINE" "$READ_ONLY" || fail "a run under X failed"

for name in from_work from_read_only; do
  [[ -f "$SCRATCH/shots/$name.png" ]] && cp "$SCRATCH/shots/$name.png" "$ARTIFACTS/$name.png"
done
[[ -f "$SCRATCH/work/debug.log" ]] && tr -d '\r' < "$SCRATCH/work/debug.log" > "$ARTIFACTS/work_debug.log"
[[ ! -e "$READ_ONLY/debug.log" ]] || fail "debug.log written into the read-only folder"
[[ -f "$XDG_DATA_HOME/Vantorix/debug.log" ]] || fail "no debug.log in \$XDG_DATA_HOME/Vantorix"
[[ $(ls "$SCRATCH/xdg-data/Vantorix"/vantorix_*.png 2>/dev/null | wc -l) -eq 1 ]] ||
  fail "the read-only run's screenshot is not in \$XDG_DATA_HOME/Vantorix"
[[ $(ls "$SCRATCH/work"/vantorix_*.png 2>/dev/null | wc -l) -eq 1 ]] ||
  fail "the writable run's screenshot is not in its working folder"
for log in "$SCRATCH/work/debug.log" "$XDG_DATA_HOME/Vantorix/debug.log"; do
  [[ -f "$log" ]] || continue
  ! tr -d '\r' < "$log" | grep -E 'FATALERROR|ERROR -> ' || fail "errors in $log"
  file_has_line "$log" 'ENTER -> QuickStart FRAGTEMPLE' || fail "$log has no quick start"
  # Each bot loads its tank after "Create Bots": two bots, two tanks.
  bot_tanks=$(tr -d '\r' < "$log" | sed -n '/^Create Bots$/,$p' | grep -cx 'ENTER -> GetTankImgIndex' || true)
  [[ "$bot_tanks" -eq 2 ]] || fail "$log shows $bot_tanks bot tanks loaded, not 2"
done

# Each screenshot shows the match: the level picture around the tank, and
# the debug line (at least the level, its collision map, the tank and two bots).
if [[ -f "$SCRATCH/shots/from_work.png" && -f "$SCRATCH/shots/from_read_only.png" ]]; then
  python3 - "$SCRATCH/shots" "$LEVEL_BMP" "$FONT_GIF" "$HERE" "$SOURCE_DIR" <<'PY' || fail "a screenshot shows no match"
import os, re, sys
shots, level_bmp, font_gif, here, source = sys.argv[1:6]
sys.path.insert(0, here)
from e2e_pictures import glyph_order, read_font_text, read_png
from level_view import LevelPicture, view_offset

level = LevelPicture(level_bmp)
order = glyph_order(os.path.join(source, "src", "resources", "bitmap_font.h"))
ok = True
for name in ("from_work", "from_read_only"):
    width, height, pixels = read_png(os.path.join(shots, name + ".png"))
    cx, cy = width // 2, height // 2
    def skip(x, y):  # the head-up display and the tank in the middle
        hud = y < 16 or y > height - 40 or (x < 100 and y < 60) or (x > width - 80 and y < 110)
        return hud or (abs(x - cx) < 60 and abs(y - cy) < 60)
    offset, votes, total = view_offset(level, pixels, skip)
    text = read_font_text(pixels, font_gif, order, 5, 6, 20, 0, 110)
    m = re.search(r"ALL SPRITES +(\d+)", text)
    sprites = int(m.group(1)) if m else -1
    good = offset is not None and votes >= 12 and votes * 2 > total and sprites >= 5
    print("%s %s: view offset %s (%d of %d strips agree), debug line '%s'"
          % ("ok  " if good else "FAIL", name, offset, votes, total, text.strip()))
    ok = ok and good
sys.exit(0 if ok else 1)
PY
fi

((failures == 0)) || { echo "$failures install checks failed (files in $ARTIFACTS)"; exit 1; }
echo "install e2e: ok"
