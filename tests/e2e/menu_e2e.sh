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

cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" SCRATCH="$2"
cd "$SCRATCH/work"

wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local seconds="$1"; shift
  for ((i = 0; i < seconds * 10; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
shot_count() { find . -maxdepth 1 -name 'vantorix_*.png' | wc -l; }
more_shots_than() { [[ "$(shot_count)" -gt "$1" ]]; }
running() { kill -0 "$PID" 2>/dev/null; }

"$GAME" DEBUG > "$SCRATCH/game.out" 2>&1 &
PID=$!
# Whatever fails below, no game outlives this session.
trap 'kill -9 "$PID" 2>/dev/null || true' EXIT
find_window() { WID=$(xdotool search --onlyvisible --name '^Vantorix$' 2>/dev/null | head -1); [[ -n "$WID" ]]; }
wait_for 120 find_window || { echo "FAIL: no window"; cat "$SCRATCH/game.out"; exit 1; }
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

xvfb-run -a -s "-screen 0 1400x1100x24 -nolisten tcp" \
  bash "$SCRATCH/session.sh" "$SCRATCH/game/$(basename "$GAME")" "$SCRATCH"

fail() { echo "FAIL: $*"; exit 1; }
cp "$SCRATCH/menu.png" "$SCRATCH/geometry.txt" "$ARTIFACTS/"
tr -d '\r' < "$SCRATCH/work/debug.log" > "$ARTIFACTS/menu_debug.log"
cp "$SCRATCH/game.out" "$ARTIFACTS/menu_game_output.txt"
LOG="$ARTIFACTS/menu_debug.log"
grep -q '^Session End (FormCloseQuery) ' "$LOG" || fail "no session end after the EXIT click"
! grep -E 'FATALERROR|ERROR -> ' "$LOG" || fail "errors logged"

# The screenshot is the menu picture wherever the menu draws nothing over it.
python3 - "$SCRATCH/menu.png" "$MENU_GIF" <<'PY' || fail "the screenshot is not the menu"
import struct, sys, zlib

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB/RGBA PNGs"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            upleft = previous[i - channels] if i >= channels else 0
            if kind == 1: row[i] = (row[i] + left) & 255
            elif kind == 2: row[i] = (row[i] + up) & 255
            elif kind == 3: row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4: row[i] = (row[i] + paeth(left, up, upleft)) & 255
        pixels.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, pixels

def read_gif(path):
    data = open(path, "rb").read()
    assert data[:3] == b"GIF", "not a GIF"
    width, height, flags = struct.unpack("<HHB", data[6:11])
    pos = 13
    palette = []
    if flags & 0x80:
        size = 3 << ((flags & 7) + 1)
        palette = [tuple(data[pos + i:pos + i + 3]) for i in range(0, size, 3)]
        pos += size
    while data[pos] == 0x21:  # extensions
        pos += 2
        while data[pos]: pos += data[pos] + 1
        pos += 1
    assert data[pos] == 0x2C, "no image"
    left, top, w, h, iflags = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
    assert (left, top, w, h) == (0, 0, width, height) and not iflags & 0x40, "unexpected GIF layout"
    pos += 10
    if iflags & 0x80:
        size = 3 << ((iflags & 7) + 1)
        palette = [tuple(data[pos + i:pos + i + 3]) for i in range(0, size, 3)]
        pos += size
    min_size = data[pos]; pos += 1
    stream = bytearray()
    while data[pos]:
        stream += data[pos + 1:pos + 1 + data[pos]]; pos += data[pos] + 1
    clear, end = 1 << min_size, (1 << min_size) + 1
    bits, nbits, out = 0, 0, []
    size, table, prev = min_size + 1, None, None
    for byte in stream:
        bits |= byte << nbits; nbits += 8
        while nbits >= size:
            code = bits & ((1 << size) - 1); bits >>= size; nbits -= size
            if code == clear:
                table = [[i] for i in range(clear)] + [None, None]
                size, prev = min_size + 1, None
                continue
            if code == end:
                bits = nbits = 0; break
            if prev is None:
                entry = table[code]
            else:
                entry = table[code] if code < len(table) else prev + [prev[0]]
                table.append(prev + [entry[0]])
                if len(table) == 1 << size and size < 12: size += 1
            out += entry; prev = entry
    return width, height, [[palette[out[y * width + x]] for x in range(width)] for y in range(height)]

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
