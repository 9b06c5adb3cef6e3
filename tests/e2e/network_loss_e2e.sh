#!/usr/bin/env bash
# Four players through a lossy network: every datagram between any two of
# them passes a relay of the test's own (tests/e2e/mesh_relay.cpp) that
# loses 5% of them each way and holds each 50 to 60 ms.  All four play on
# autopilot for VANTORIX_NET_LOSS_SECONDS (30 by default; scripts/net_soak.sh
# runs ten minutes), then stand still while the scores settle.  Then:
#  - no player stalled: each wrote its traffic log every second or two;
#  - every guaranteed record one player sent another arrived (the counts in
#    the players' traffic logs, compared with the receiver's a few seconds
#    later), and none arrived that was not sent;
#  - the four screens list the same four players with the same frags;
#  - the bytes per second between each pair (UDP payload, ENet's headers
#    included, both ways together) are printed and must stay under 2 KB/s.
# Only loopback addresses are used: 127.0.1.N privately, 127.0.0.2N as the
# others see them.
# Usage: network_loss_e2e.sh <vantorix executable> <artifact folder> [close_window tool]
set -euo pipefail
GAME="$(realpath "$1")"
ARTIFACTS="$(realpath -m "$2")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
GAME_DIR="$(dirname "$GAME")"
BUILD_DIR="$(dirname "$GAME_DIR")"
FONTS="$BUILD_DIR/tools/content/graphics/images"
RELAY="$BUILD_DIR/tests/mesh_relay"
SECONDS_OF_PLAY="${VANTORIX_NET_LOSS_SECONDS:-30}"

command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v python3 >/dev/null ||
  { echo "SKIP: xvfb-run, xdotool or python3 missing"; exit 77; }
if ! ls "$GAME_DIR" | grep -qix 'graphics.dat' || [[ ! -f "$GAME_DIR/LEVELS/FRAGTEMPLE.LEV" ]] ||
  [[ ! -f "$FONTS/font_red.GIF" ]] || [[ ! -x "$RELAY" ]]; then
  echo "SKIP: no Graphics.DAT, LEVELS/FRAGTEMPLE.LEV, fonts or mesh_relay (build everything first)"
  exit 77
fi

mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.png "$ARTIFACTS"/*.txt "$ARTIFACTS"/*.log
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
cp -rL "$GAME_DIR" "$SCRATCH/game"
NAMES=(ann bob cid dee)
for name in "${NAMES[@]}"; do mkdir -p "$SCRATCH/$name"; done
mkdir -p "$SCRATCH/tmp"
export TMPDIR="$SCRATCH/tmp" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER

export E2E_LIB="$HERE/e2e_lib.sh" RELAY SECONDS_OF_PLAY
cat > "$SCRATCH/session.sh" <<'INNER'
set -euo pipefail
GAME="$1" SCRATCH="$2"
source "$E2E_LIB"
PIDS=()
trap 'end_games $?' EXIT
NAMES=(ann bob cid dee)

# A joiner meets the players before it by their _msg_makeplayer and is met
# by the later ones' _msg_tankinfo.
met_all() {
  [[ $(( $(count_logged "$1" "DXPLAYMESSAGE -> _msg_makeplayer") +
         $(count_logged "$1" "DXPLAYMESSAGE -> _msg_tankinfo") )) -ge 3 ]]
}
now() { date +%s; }

"$RELAY" --loss 0.05 --delay-ms 50 --jitter-ms 10 --seed 7 --stats "$SCRATCH/relay.txt" \
  127.0.0.21:4000=127.0.1.1:4000 127.0.0.22:4000=127.0.1.2:4000 \
  127.0.0.23:4000=127.0.1.3:4000 127.0.0.24:4000=127.0.1.4:4000 > "$SCRATCH/relay.out" 2>&1 &
RELAY_PID=$!
PIDS+=($RELAY_PID)

PARK_AT=$(( $(now) + 25 + SECONDS_OF_PLAY ))  # the joins take about 25 s under the sanitizers
start() {  # start INDEX ARGS...: player N in its own folder, parking at PARK_AT
  local i="$1" name="${NAMES[$1]}"; shift
  local drive=$(( PARK_AT - $(now) )); (( drive > 0 )) || drive=1
  (cd "$SCRATCH/$name" && HOME="$SCRATCH/$name" XDG_CONFIG_HOME="$SCRATCH/$name/.config" \
     exec "$GAME" DEBUG --name "$name" --bind "127.0.1.$((i + 1))" --autopilot "$((i + 11))" \
       --autopilot-time "$drive" --traffic-log "$SCRATCH/$name/traffic.txt" "$@" > "$SCRATCH/$name.out" 2>&1) &
  PIDS+=($!)
  eval "PID_$name=$!"
}

start 0 --host FRAGTEMPLE --fraglimit 0
wait_for 120 logged ann "ENTER -> StartGame" || { echo "FAIL: ann started no match"; cat "$SCRATCH/ann.out"; exit 1; }
for i in 1 2 3; do
  name="${NAMES[$i]}"
  start "$i" --join 127.0.0.21 --tank "$([[ $i == 2 ]] && echo Pirate || echo Viper)"
  wait_for 120 logged "$name" "ENTER -> StartGame" || { echo "FAIL: $name started no match"; cat "$SCRATCH/$name.out"; exit 1; }
done
for name in "${NAMES[@]}"; do
  wait_for 60 met_all "$name" || { echo "FAIL: $name did not meet all three others"; exit 1; }
done
cp "$SCRATCH/relay.txt" "$SCRATCH/relay_start.txt"; echo "$(now)" > "$SCRATCH/relay_start_time.txt"
echo "all four in the match; playing until $(date -d "@$PARK_AT" +%T)"
while (( $(now) < PARK_AT )); do
  for name in "${NAMES[@]}"; do
    eval "pid=\$PID_$name"
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: $name ended during the match"; cat "$SCRATCH/$name.out"; exit 1; }
  done
  sleep 1
done
cp "$SCRATCH/relay.txt" "$SCRATCH/relay_end.txt"; echo "$(now)" > "$SCRATCH/relay_end_time.txt"
# Parked: frags stop changing; two rounds of status reports (every six
# seconds) bring every screen up to date.
sleep 14
for name in "${NAMES[@]}"; do eval "player_screenshot $name \$PID_$name"; done
sleep 6  # guaranteed records still on their way when the screens were taken
# From here on players leave: the steady clock of the traffic logs, in ms.
python3 -c 'import time; print(int(time.monotonic() * 1000))' > "$SCRATCH/stopped_ms.txt"
for name in "${NAMES[@]}"; do eval "kill \$PID_$name" 2>/dev/null || true; done
kill "$RELAY_PID"
wait "$RELAY_PID" || true
INNER

session=0
run_on_screen 1800x1300 bash "$SCRATCH/session.sh" \
  "$SCRATCH/game/$(basename "$GAME")" "$SCRATCH" || session=$?

fail() { echo "FAIL: $*"; exit 1; }
collect_player_files "${NAMES[@]}"
for f in relay_start.txt relay_end.txt relay_start_time.txt relay_end_time.txt relay.txt stopped_ms.txt; do
  [[ -f "$SCRATCH/$f" ]] && cp "$SCRATCH/$f" "$ARTIFACTS/"
done
(( session == 0 )) || fail "the session ended with $session (logs in $ARTIFACTS)"
! grep -E 'FATALERROR|ERROR -> |Error joining game|Error creating game' "$ARTIFACTS"/*_debug.log ||
  fail "errors logged"

# The traffic first: a player lost or stalled explains a short list below.
python3 "$HERE/network_traffic_check.py" "$ARTIFACTS" "${NAMES[@]}" || fail "the traffic check failed"

# The four screens list the same players with the same frags.
for name in "${NAMES[@]}"; do
  shot="$ARTIFACTS/${name}_match.png"
  player_list "$shot" "$FONTS" 5 | sed '/^$/d' | sort > "$ARTIFACTS/${name}_list.txt"
  echo "$name lists: $(tr '\n' ',' < "$ARTIFACTS/${name}_list.txt")"
  [[ $(wc -l < "$ARTIFACTS/${name}_list.txt") == 4 ]] || fail "$name does not list four players"
  cmp -s "$ARTIFACTS/ann_list.txt" "$ARTIFACTS/${name}_list.txt" || fail "$name's list differs from ann's"
done

echo "network loss e2e: ok"
