# Shared helpers for the end-to-end scripts (sourced, not run by ctest).

# Runs the command given as arguments under a private X server whose screen
# is $1 (WIDTHxHEIGHT) pixels.  -noreset: by default the server resets each
# time its last client leaves, and a game connecting during that reset finds
# no display; the window searches connect and leave ten times a second.
# The search for a free display starts at VANTORIX_E2E_DISPLAY (ctest gives
# each script its own), as two searches from one start can pick the same;
# -n before -a, which searches from the number set so far.
run_on_screen() {
  local size="$1"
  shift
  xvfb-run -n "${VANTORIX_E2E_DISPLAY:-99}" -a -s "-screen 0 ${size}x24 -nolisten tcp -noreset" "$@"
}
run_under_x() { run_on_screen 1280x1024 "$@"; }

# Waits up to $1 seconds until the rest of the arguments, run as a
# command, succeed.
wait_for() {
  local seconds="$1"
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Screenshots the game saved with Print Screen in the working folder.
shot_count() { find . -maxdepth 1 -name 'vantorix_*.png' | wc -l; }
more_shots_than() { [[ "$(shot_count)" -gt "$1" ]]; }

# Waits up to $2 seconds for a top-level window named $1; prints its id.
# Given the game's process id as $3, gives up as soon as the game has ended.
wait_for_window() {
  local name="$1" seconds="$2" pid="${3:-}" id=""
  for ((i = 0; i < seconds * 10; i++)); do
    [[ -n "$pid" ]] && process_ended "$pid" && return 1
    id=$(xdotool search --name "^${name}\$" 2>/dev/null | head -1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; fails if it does not.
process_ended() { ! kill -0 "$1" 2>/dev/null; }
wait_for_exit() { wait_for "$2" process_ended "$1"; }

# Fails unless every pattern (extended regex, whole line) matches a line of
# the file, each after the previous one.
expect_lines_in_order() {
  local file="$1"
  shift
  local line=0 pattern found
  for pattern in "$@"; do
    found=$(tail -n +"$((line + 1))" "$file" | grep -n -m1 -E "^${pattern}\$" | cut -d: -f1 || true)
    if [[ -z "$found" ]]; then
      echo "FAIL: no line matching '${pattern}' after line ${line} of ${file}" >&2
      return 1
    fi
    line=$((line + found))
  done
}

# Window coordinates of a surface pixel's centre: the SURFACE_W x SURFACE_H
# surface is scaled into window $WID keeping its shape, centred with black
# bars.  Usage: to_window SURFACE_W SURFACE_H X Y
to_window() {
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  python3 - "$WIDTH" "$HEIGHT" "$@" <<'PY'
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

# file_has_line FILE LINE: FILE (a debug.log, CR LF lines) has the whole
# line LINE.  grep reads to the end rather than quitting at the first match
# (-q): with pipefail, a quitting grep leaves tr to die of SIGPIPE on a log
# longer than the pipe's buffer, and the pipeline then reports "not found".
file_has_line() { [[ -f "$1" ]] && tr -d '\r' < "$1" | grep -Fx -- "$2" > /dev/null; }

# ---- several players at once, each in its own folder $SCRATCH/<name> ----

# end_games STATUS: the EXIT trap of a script that starts games into PIDS.
# A session that failed shows where each game was; then they all go.
end_games() {
  local p
  if (($1 != 0)); then for p in "${PIDS[@]}"; do print_stacks "$p"; done; fi
  for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null || true; done
}

# logged NAME LINE: NAME's debug.log has the whole line LINE.
logged() { file_has_line "$SCRATCH/$1/debug.log" "$2"; }
# count_logged NAME LINE: how often it has it.
count_logged() { [[ -f "$SCRATCH/$1/debug.log" ]] && tr -d '\r' < "$SCRATCH/$1/debug.log" | grep -cFx -- "$2" || true; }
at_least() { [[ "$(count_logged "$1" "$2")" -ge "$3" ]]; }

window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1; }

# player_screenshot NAME PID: presses Print Screen in that player's window
# and copies the game's screenshot to $SCRATCH/NAME_match.png.
player_screenshot() {
  local folder="$SCRATCH/$1" wid before
  wid=$(window_of "$2")
  before=$(find "$folder" -maxdepth 1 -name 'vantorix_*.png' | wc -l)
  xdotool key --window "$wid" Print
  for ((i = 0; i < 100; i++)); do
    [[ $(find "$folder" -maxdepth 1 -name 'vantorix_*.png' | wc -l) -gt $before ]] && break
    sleep 0.1
  done
  cp "$(ls -t "$folder"/vantorix_*.png | head -1)" "$SCRATCH/$1_match.png"
}

# player_list SHOT FONTS LINES: the first LINES lines of the player list
# on a match screenshot, one per line ("" for an empty one); the own line
# is in the red font, the others in the blue one.
player_list() {
  local shot="$1" fonts="$2" here i y red blue
  here="$(dirname "${BASH_SOURCE[0]}")"
  for ((i = 0; i < $3; i++)); do
    y=$((67 + 12 * i))
    red=$(python3 "$here/e2e_pictures.py" text "$shot" "$fonts/font_red.GIF" 5 6 32 "$y")
    blue=$(python3 "$here/e2e_pictures.py" text "$shot" "$fonts/font_blue.GIF" 5 6 32 "$y")
    echo "${red:-$blue}"
  done
}

# collect_player_files NAME...: each player's screenshot, debug log (without
# carriage returns), traffic log and console output, from $SCRATCH into
# $ARTIFACTS, as far as they were written.
collect_player_files() {
  local name
  for name in "$@"; do
    [[ -f "$SCRATCH/${name}_match.png" ]] && cp "$SCRATCH/${name}_match.png" "$ARTIFACTS/"
    [[ -f "$SCRATCH/$name/debug.log" ]] && tr -d '\r' < "$SCRATCH/$name/debug.log" > "$ARTIFACTS/${name}_debug.log"
    [[ -f "$SCRATCH/$name/traffic.txt" ]] && cp "$SCRATCH/$name/traffic.txt" "$ARTIFACTS/${name}_traffic.txt"
    [[ -f "$SCRATCH/$name.out" ]] && cp "$SCRATCH/$name.out" "$ARTIFACTS/${name}_output.txt"
  done
  return 0
}

# When a game hangs, its stacks say where: printed before the script gives
# up, so a rare hang on a CI machine leaves its trace.  The main thread in
# full, the others (audio, renderer) by their innermost frames.
print_stacks() {
  local pid="$1"
  kill -0 "$pid" 2>/dev/null || { echo "(process $pid already ended)"; return 0; }
  command -v gdb >/dev/null || { echo "(no gdb for the stacks of $pid)"; return 0; }
  echo "--- stacks of $pid ($(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | cut -c1-120)) ---"
  timeout 60 gdb -p "$pid" -batch -ex "set pagination off" -ex "thread apply all bt 25" 2>&1 |
    awk '/^Thread /{main = ($2 == 1); shown = 0; print; next}
         /^#/{ if (main || shown < 3) print; shown++ }' || true
}
