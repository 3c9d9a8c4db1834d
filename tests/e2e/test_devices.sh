#!/usr/bin/env bash
# The real game without its devices: with no display it ends at once with status -1 and exactly
# one line on standard error, whichever way the display is missing; with an audio driver that
# cannot start it runs silent, opens its window and ends with status 0 when the window is closed.
set -euo pipefail
game=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"

# A desktop session has its runtime folder even without a display; without one the Wayland
# library would add a complaint of its own.
mkdir -m 700 runtime
for driver in "" x11 wayland; do
  status=0
  bounded env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$folder/runtime" \
    SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy "$game" 2>no_display.log || status=$?
  [[ "$status" == 255 ]] ||
    fail "without a display (video driver '$driver') the game ended with status $status, not -1"
  [[ $(wc -l <no_display.log) == 1 && $(grep -c '^Velmarod: ' no_display.log) == 1 ]] ||
    fail "without a display (video driver '$driver') the game said: $(cat no_display.log)"
done
# Without a session's runtime folder either, Wayland is not tried, so its library adds nothing.
status=0
bounded env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
  SDL_AUDIODRIVER=dummy "$game" 2>no_display.log || status=$?
[[ "$status" == 255 && $(wc -l <no_display.log) == 1 && $(grep -c '^Velmarod: ' no_display.log) == 1 ]] ||
  fail "without a display or runtime folder the game ended with $status and said: $(cat no_display.log)"
[[ $(stat -c %s savedata) == 48 ]] || fail "a start without a display left no whole settings file"

start_display
for driver in no-such-driver ""; do
  SDL_AUDIODRIVER="$driver" "$game" 2>game.log &
  game_pid=$!
  window=$(wait_for_window "$game_pid")
  "$close_window" "$window" || fail "could not ask the window to close"
  wait_for_exit
  [[ "$game_status" == 0 ]] || fail "without sound the game ended with status $game_status"
  # The sound libraries' reports of the cards they did not find stay off standard error.
  ! grep -v '^Velmarod: ' game.log || fail "the audio driver '$driver' added lines of its own"
done
echo "devices: no display and no sound are handled"
