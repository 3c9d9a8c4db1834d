# Helpers for end-to-end tests of the real game on a private virtual X display.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a program that must end by itself and returns its status, failing when it has not ended
# within a minute: no start-up, refusal or sim run takes that long even on a loaded machine, and
# a hang then fails here with its command instead of holding the test until ctest gives up on it.
bounded() {
  local status=0
  timeout --kill-after=5 60 "$@" || status=$?
  ((status != 124 && status != 137)) || fail "$* did not end within a minute"
  return "$status"
}

# Starts a private virtual X display and exports DISPLAY for it. The server picks a free display
# number itself and writes it once it takes connections (-displayfd), so tests of two checkouts
# never race for a number and no client has to poll it. -noreset keeps the server from resetting
# whenever its last client leaves: it refuses connections while it resets, and the game, started
# just after a short-lived xdotool, then found no display.
start_display() {
  local number=
  # -r turns key auto-repeat off, so held keys read as held, not as repeated presses.
  exec {display_number_fd}< <(
    exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -r -noreset -nolisten tcp 2>/dev/null
  )
  display_pid=$!
  read -r -t 20 -u "$display_number_fd" number || true
  [[ "$number" =~ ^[0-9]+$ ]] || fail "no virtual display could be started"
  export DISPLAY=":$number"
}

# The stop functions end with a plain assignment and never let a command fail: they run in the
# EXIT trap under set -e, where a failing kill of a program that has already ended would skip the
# rest of the cleanup and leave the display running.
stop_display() {
  if [[ -n "${display_pid:-}" ]]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    exec {display_number_fd}<&-
  fi
  display_pid=
}

# Starts the game silent, or with a second argument recording its sound in that file: SDL's disk
# driver writes the raw frames of the device the game opens, in real time.
start_game() {
  if [[ -n "${2:-}" ]]; then
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" "$1" 2>game.log &
  else
    SDL_AUDIODRIVER=dummy "$1" 2>game.log &
  fi
  game_pid=$!
}

stop_game() {
  if [[ -n "${game_pid:-}" ]]; then
    kill -9 "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  game_pid=
}

# Prints the id of the game's window once it is mapped.
wait_for_window() {
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Velmarod$' 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && echo "$window" && return 0
    kill -0 "$1" 2>/dev/null || fail "the game ended before its window appeared: $(cat game.log)"
    sleep 0.1
  done
  fail "no window captioned Velmarod appeared"
}

window_size() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}

# Sets game_status to the game's exit status, failing when it does not end within thirty seconds
# (a loaded machine can run the game at a few frames a second).
wait_for_exit() {
  for _ in $(seq 300); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      game_status=0
      wait "$game_pid" || game_status=$?
      game_pid=
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end within thirty seconds"
}

# Holds a key long enough for the game to see it on at least one frame, then lets it go.
press_key() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
  sleep 0.3
}

# Prints the red, green and blue of one pixel of the window.
window_pixel() {
  xwd -id "$1" -silent | convert xwd:- -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1
}

# Prints a digest of the region WIDTHxHEIGHT+X+Y of the window, to tell whether it has changed.
region_digest() {
  xwd -id "$1" -silent | convert xwd:- -crop "$2" -depth 8 rgb:- | md5sum
}

# Presses a key and holds it until the given region of the window changes, then lets it go: on a
# loaded machine a frame can take longer than a short tap, and a tap between two frames is lost.
# A region still unchanged after five seconds means the press was lost (the game saw the key
# held since the last one, say), so the key is let go and pressed again, three times at most.
press_until_changed() {
  local key=$1 window=$2 region=$3 reason=$4 before
  before=$(region_digest "$window" "$region")
  for _ in 1 2 3; do
    xdotool keydown "$key"
    for _ in $(seq 25); do
      if [[ "$(region_digest "$window" "$region")" != "$before" ]]; then
        xdotool keyup "$key"
        sleep 0.1
        return 0
      fi
      sleep 0.2
    done
    xdotool keyup "$key"
    sleep 0.5
  done
  fail "$reason"
}

# Saves one picture of the window as raw 8-bit RGB in capture.rgb, so that several pixels of the
# same frame can be read with captured_pixel.
capture_window() {
  xwd -id "$1" -silent | convert xwd:- -depth 8 rgb:capture.rgb
}

# Prints the red, green and blue of pixel (x, y) of the last capture of a window this wide.
captured_pixel() {
  local width=$1 x=$2 y=$3
  od -An -tu1 -v -j $(((y * width + x) * 3)) -N3 capture.rgb
}

# Waits until the pixel (x, y) of the window passes a test, a function given the red, green and
# blue; fails after a minute with the given reason.
wait_for_pixel() {
  local window=$1 x=$2 y=$3 test=$4 reason=$5 red= green= blue= deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    read -r red green blue < <(window_pixel "$window" "$x" "$y") || true
    [[ -n "$blue" ]] && "$test" "$red" "$green" "$blue" && return 0
    sleep 0.25
  done
  fail "$reason (pixel $x, $y is $red $green $blue)"
}
