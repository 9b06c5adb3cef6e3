# Shared helpers for the end-to-end scripts (sourced, not run by ctest).

# Runs the command given as arguments under a private X server.
run_under_x() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
}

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
wait_for_window() {
  local name="$1" seconds="$2" id=""
  for ((i = 0; i < seconds * 10; i++)); do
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
