#!/usr/bin/env bash
# The real game started in an empty folder: without a display it ends at once with status -1 and
# one line saying why; with one it opens a 1366 × 768 window captioned "Velmarod", writes the
# default settings file, and ends with status 0 when its window is closed.
set -euo pipefail
game=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"

status=0
bounded env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" \
  2>no_display.log || status=$?
[[ "$status" == 255 ]] || fail "without a display the game ended with status $status, not -1"
[[ $(grep -c '^Velmarod: ' no_display.log) == 1 ]] ||
  fail "without a display the game said: $(cat no_display.log)"
rm -f savedata no_display.log

start_display

start_game "$game"
window=$(wait_for_window "$game_pid")
read -r width height < <(window_size "$window")
[[ "$width $height" == "1366 768" ]] || fail "window is ${width} × ${height}, not 1366 × 768"

expected="01000000$(printf '%024d' 0)0300000003000000$(printf '%048d' 0)"
actual=$(od -An -tx1 -v savedata | tr -d ' \n')
[[ "$actual" == "$expected" ]] || fail "savedata holds $actual"

"$close_window" "$window" || fail "could not ask the window to close"
wait_for_exit
[[ "$game_status" == 0 ]] || fail "the game ended with status $game_status after its window was closed"
echo "first start: window, savedata and close are right"
