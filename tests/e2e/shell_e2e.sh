#!/usr/bin/env bash
# The program starts under a real X server in debug mode, runs, is closed
# the way a user closes a window, and leaves the expected log and settings.
# Started without parameters it writes no log at all.
set -euo pipefail
GAME="$(realpath "$1")" ARTIFACTS="$(realpath -m "$2")" CLOSE_WINDOW="$(realpath "$3")"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$HERE/e2e_lib.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: xvfb-run/xdotool missing"; exit 77; }

mkdir -p "$ARTIFACTS"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$TMPDIR" "$WORK/debug-run" "$WORK/plain-run"

# One session: start in $1 with the remaining arguments, let it run, take a
# screenshot with the game's own key, close the window, wait for the end.
cat > "$WORK/session.sh" <<'INNER'
set -euo pipefail
source "$1"; CLOSE_WINDOW="$2"; GAME="$3"; cd "$4"; shift 4
"$GAME" "$@" > game.out 2>&1 &
pid=$!
# Whatever happens below, no game outlives this session.
trap 'kill -9 "$pid" 2>/dev/null || true' EXIT
wid=$(wait_for_window Vantorix 120 "$pid") || { echo "FAIL: no window"; cat game.out; print_stacks "$pid"; exit 1; }
sleep 2
xdotool key --window "$wid" Print
sleep 1
"$CLOSE_WINDOW" Vantorix
wait_for_exit "$pid" 30 || { echo "FAIL: still running after close"; kill -9 "$pid"; exit 1; }
wait "$pid"
INNER

run_under_x bash "$WORK/session.sh" "$HERE/e2e_lib.sh" "$CLOSE_WINDOW" "$GAME" "$WORK/debug-run" DEBUG
LOG="$WORK/debug-run/debug.log"
[[ -f "$LOG" ]] || { echo "FAIL: debug.log missing"; exit 1; }
tr -d '\r' < "$LOG" > "$WORK/log.txt"
cp "$WORK/log.txt" "$ARTIFACTS/debug.log"
expect_lines_in_order "$WORK/log.txt" \
  "-" "-" "Session Start .+" "Running in DEBUG MODE" "ENTER -> SwitchWindow" \
  "MODE -> Ignore Fatal Errors" "INIT -> Timer" "INIT -> DXDraw Surface" "INIT -> Sound" \
  "ENTER -> FormActivate" "ENTER -> LoadVariables" "Finding Levels" "ENTER -> LoadRegistrySettings" \
  "Deleting Tempoary Data" "ENTER -> SaveRegistrySettings" "Session End \(FormCloseQuery\) .+"
! grep -q "ERROR -> Init DXDraw surface" "$WORK/log.txt" || { echo "FAIL: surface failed"; exit 1; }
! grep -q "FATALERROR" "$WORK/log.txt" || { echo "FAIL: fatal error logged"; grep FATALERROR "$WORK/log.txt"; exit 1; }

SETTINGS="$XDG_CONFIG_HOME/Vantorix/settings.ini"
[[ -f "$SETTINGS" ]] || { echo "FAIL: no settings file"; exit 1; }
for name in Name BotCount MFraglimit SFraglimit SPLevel MPLevel Tank Res; do
  grep -q "^${name}=" "$SETTINGS" || { echo "FAIL: settings lack ${name}"; cat "$SETTINGS"; exit 1; }
done
grep -qx 'Name="Unnamed"' "$SETTINGS" || { echo "FAIL: first-run name"; exit 1; }

shots=("$WORK"/debug-run/vantorix_*.png)
[[ -f "${shots[0]}" ]] || { echo "FAIL: Print Screen saved no PNG"; exit 1; }
cp "${shots[0]}" "$ARTIFACTS/debug_session.png"
[[ -z "$(ls -A "$TMPDIR")" ]] || { echo "FAIL: extraction folder left behind:"; ls -la "$TMPDIR"; exit 1; }

# Without parameters: full screen, and no log file at all.
run_under_x bash "$WORK/session.sh" "$HERE/e2e_lib.sh" "$CLOSE_WINDOW" "$GAME" "$WORK/plain-run"
[[ ! -e "$WORK/plain-run/debug.log" ]] || { echo "FAIL: debug.log written without DEBUG"; exit 1; }
echo "shell e2e: ok"
