#!/usr/bin/env bash
# Network play between real programs on this machine, over loopback only
# (127.0.0.1 to 127.0.0.4), under Xvfb, every tank on autopilot:
#  1. "Host" hosts FRAGTEMPLE from the command line; "Guest" and then
#     "Second" join it by address.  Every screen lists all three players,
#     and each log shows the others' records arriving.
#  2. The host vanishes (killed): the others drop it within about two
#     seconds, and the guest, the earliest joiner, takes over the session.
#  3. "Fourth" joins the guest's address: the new host admits players, the
#     newcomer meets both survivors, and the new host brings the pickups
#     back for both of the others.
# The game's own screenshots of both screens go to the artifact folder.
# Usage: network_e2e.sh <vantorix executable> <artifact folder> [close_window tool]
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
FONTS="$BUILD_DIR/tools/content/graphics/images"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null ||
  { echo "SKIP: xvfb-run, xdotool or python3 missing"; exit 77; }
if ! ls "$GAME_DIR" | grep -qix 'graphics.dat' || [[ ! -f "$GAME_DIR/LEVELS/FRAGTEMPLE.LEV" ]] ||
  [[ ! -f "$FONTS/font_red.GIF" ]]; then
  echo "SKIP: no Graphics.DAT, LEVELS/FRAGTEMPLE.LEV or fonts (build the 'content' target first)"
  exit 77
fi

mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.png
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
cp -rL "$GAME_DIR" "$SCRATCH/game"
mkdir -p "$SCRATCH/host" "$SCRATCH/guest" "$SCRATCH/second" "$SCRATCH/fourth" "$SCRATCH/tmp"
export TMPDIR="$SCRATCH/tmp" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER

export E2E_LIB="$HERE/e2e_lib.sh"
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" SCRATCH="$2"
source "$E2E_LIB"
PIDS=()
trap 'end_games $?' EXIT

start() {  # start NAME ARGS...: one player in its own folder with its own settings
  local name="$1"; shift
  (cd "$SCRATCH/$name" && HOME="$SCRATCH/$name" XDG_CONFIG_HOME="$SCRATCH/$name/.config" \
     exec "$GAME" DEBUG --name "$name" "$@" > "$SCRATCH/$name.out" 2>&1) &
  PIDS+=($!)
  eval "PID_$name=$!"
}

# ---- 1. Host and guest ----
start host --host FRAGTEMPLE --fraglimit 0 --bind 127.0.0.1 --autopilot 1
wait_for 120 logged host "ENTER -> StartGame" || { echo "FAIL: the host started no match"; cat "$SCRATCH/host.out"; exit 1; }
start guest --join 127.0.0.1 --bind 127.0.0.2 --tank Pirate --autopilot 2
wait_for 120 logged guest "ENTER -> StartGame" || { echo "FAIL: the guest started no match"; cat "$SCRATCH/guest.out"; exit 1; }
start second --join 127.0.0.1 --bind 127.0.0.3 --autopilot 3
wait_for 120 logged second "ENTER -> StartGame" || { echo "FAIL: the second joiner started no match"; cat "$SCRATCH/second.out"; exit 1; }
wait_for 30 at_least host "DXPLAYMESSAGE -> _msg_tankinfo" 2 || { echo "FAIL: the host never heard of both joiners' tanks"; exit 1; }
wait_for 30 at_least second "DXPLAYMESSAGE -> _msg_makeplayer" 2 || { echo "FAIL: the second joiner did not meet both"; exit 1; }
wait_for 30 logged guest "DXPLAYMESSAGE -> _msg_makeplayer" || { echo "FAIL: the guest never met the host"; exit 1; }
# Status reports go out every six seconds, so both have sent some by now.
wait_for 30 logged guest "DXPLAYMESSAGE -> _msg_statusinfo" || { echo "FAIL: no status report reached the guest"; exit 1; }
wait_for 30 logged host "DXPLAYMESSAGE -> _msg_statusinfo" || { echo "FAIL: no status report reached the host"; exit 1; }
sleep 2  # the player lists are rebuilt once a second
player_screenshot host "$PID_host"
player_screenshot guest "$PID_guest"
player_screenshot second "$PID_second"

# ---- 2. The host vanishes ----
adds_before=$(count_logged guest "ENTER -> DXPlayDeletePlayer")
goodies_before=$(count_logged second "DXPLAYMESSAGE -> _msg_showgoodies")
kill -9 "$PID_host"
vanished=$(date +%s%N)
wait_for 10 at_least guest "ENTER -> DXPlayDeletePlayer" $((adds_before + 1)) ||
  { echo "FAIL: the guest still shows the vanished host after 10 s"; exit 1; }
wait_for 10 logged second "ENTER -> DXPlayDeletePlayer" || { echo "FAIL: the second joiner still shows the host"; exit 1; }
echo $(( ($(date +%s%N) - vanished) / 1000000 )) > "$SCRATCH/drop_ms.txt"

# ---- 3. A newcomer joins through the new host ----
guest_adds=$(count_logged guest "ENTER -> DXPlayAddPlayer")
start fourth --join 127.0.0.2 --bind 127.0.0.4 --autopilot 4
wait_for 120 logged fourth "ENTER -> StartGame" || { echo "FAIL: the newcomer found no game at the new host"; cat "$SCRATCH/fourth.out"; exit 1; }
wait_for 30 at_least guest "ENTER -> DXPlayAddPlayer" $((guest_adds + 1)) ||
  { echo "FAIL: the new host did not admit the newcomer"; exit 1; }
wait_for 30 at_least fourth "DXPLAYMESSAGE -> _msg_makeplayer" 2 || { echo "FAIL: the newcomer did not meet both survivors"; exit 1; }
# The new host brings the pickups back every 31 seconds, as the old one did:
# the second joiner hears it, and so does the newcomer.
wait_for 40 at_least second "DXPLAYMESSAGE -> _msg_showgoodies" $((goodies_before + 1)) ||
  { echo "FAIL: no pickups came back after the host left"; exit 1; }
wait_for 40 logged fourth "DXPLAYMESSAGE -> _msg_showgoodies" ||
  { echo "FAIL: the newcomer never saw the pickups come back"; exit 1; }
for p in "$PID_guest" "$PID_second" "$PID_fourth"; do kill "$p" 2>/dev/null || true; done
INNER

session=0
run_on_screen 1800x1300 bash "$SCRATCH/session.sh" \
  "$SCRATCH/game/$(basename "$GAME")" "$SCRATCH" || session=$?

fail() { echo "FAIL: $*"; exit 1; }
collect_player_files host guest second fourth
(( session == 0 )) || fail "the session ended with $session (logs in $ARTIFACTS)"
echo "the vanished host was dropped by the guest after $(cat "$SCRATCH/drop_ms.txt") ms"

expect_lines_in_order "$ARTIFACTS/host_debug.log" "ENTER -> QuickNetworkStart host FRAGTEMPLE" "Host Multiplayer game" \
  "ENTER -> DXPlayAddPlayer" "ENTER -> StartGame" "ENTER -> DXPlayAddPlayer" || fail "the host log is not host, start, guest"
expect_lines_in_order "$ARTIFACTS/guest_debug.log" "Join Multiplayer game" "ENTER -> DXPlayAddPlayer" \
  "ENTER -> StartGame" "DXPLAYMESSAGE -> _msg_makeplayer" "ENTER -> DXPlayDeletePlayer" "ENTER -> DXPlayAddPlayer" ||
  fail "the guest log is not join, meet the host, lose it, admit the newcomer"
! grep -E 'FATALERROR|ERROR -> |Error joining game|Error creating game' "$ARTIFACTS"/*_debug.log ||
  fail "errors logged"

# Both screens list both players: the own line in red, the other in blue.
for name in host guest second; do
  shot="$ARTIFACTS/${name}_match.png"
  mapfile -t lines < <(player_list "$shot" "$FONTS" 4)
  echo "$name screen player list: ${lines[*]@Q}"
  printf '%s\n' "${lines[@]}" | grep -qE '^[0-9]+ HOST$' || fail "the $name screen does not list the host"
  printf '%s\n' "${lines[@]}" | grep -qE '^[0-9]+ GUEST$' || fail "the $name screen does not list the guest"
  printf '%s\n' "${lines[@]}" | grep -qE '^[0-9]+ SECOND$' || fail "the $name screen does not list the second joiner"
  [[ -z "${lines[3]}" ]] || fail "the $name screen lists a fourth player"
done
echo "network e2e: ok"
