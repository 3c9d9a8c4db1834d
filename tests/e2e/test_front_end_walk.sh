#!/usr/bin/env bash
# The real game driven by keys: the title picture follows the splash, and Space, Down, Down,
# Space reach the settings screen, where Right and Space store a new screen mode in savedata.
# Each key waits until the screen it is meant for shows, and is held until the screen changes, so
# a slow machine does not lose one.
set -euo pipefail
game=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"
start_display

# Colours of the 1366 × 768 window at a few known places of the pictures.
sky_blue() { (($3 > 120 && $3 > $1 + 40)); }
dark_navy() { (($3 < 100 && $1 < 60)); }
highlight_amber() { (($1 > 200 && $2 > 140 && $3 < 90)); }

start_game "$game"
window=$(wait_for_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true

wait_for_pixel "$window" 683 40 sky_blue "the title picture did not show after the splash"
# The front-end screens stand still until a key is seen, so any change shows that it was.
whole_window=1366x768+0+0
press_until_changed space "$window" "$whole_window" "the title did not take Space"
wait_for_pixel "$window" 683 40 dark_navy "the menu did not follow the title"
press_until_changed Down "$window" "$whole_window" "the menu cursor did not move"
press_until_changed Down "$window" "$whole_window" "the menu cursor did not move"
wait_for_pixel "$window" 190 560 highlight_amber "the menu cursor did not reach the settings entry"
press_until_changed space "$window" "$whole_window" "the menu did not take Space"
# The cursor frame of the first row shows once the settings screen takes input.
wait_for_pixel "$window" 683 190 highlight_amber "the settings screen did not settle"
press_until_changed Right "$window" "$whole_window" "the screen mode did not change" # 3 → 4
press_until_changed space "$window" "$whole_window" "the settings did not take Space" # save

saved=
for _ in $(seq 40); do
  [[ "$(od -An -tx1 -j16 -N4 savedata | tr -d ' ')" == 04000000 ]] && saved=yes && break
  sleep 0.25
done
[[ -n "$saved" ]] || fail "the new screen mode was not saved: $(od -An -tx1 savedata | tr -d '\n')"

"$close_window" "$window" || fail "could not ask the window to close"
wait_for_exit
[[ "$game_status" == 0 ]] || fail "the game ended with status $game_status"
echo "front-end walk: title, menu and settings reached and the setting saved"
