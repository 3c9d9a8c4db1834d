#!/usr/bin/env bash
# The real game driven by keys: the title picture follows the splash, and Space, Down, Down,
# Space reach the settings screen, where Right and Space store a new screen mode in savedata.
set -euo pipefail
game=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"
start_display

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"

start_game "$game"
window=$(wait_for_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true

# The splash lasts six seconds; the title's sky is blue near the top of the window.
title_seen=
for _ in $(seq 60); do
  read -r red green blue < <(window_pixel "$window" 683 40)
  if ((blue > 120 && blue > red + 40)); then title_seen=yes && break; fi
  sleep 0.25
done
[[ -n "$title_seen" ]] || fail "the title picture did not show after the splash"

press_key space  # title → menu, after the confirm chime has played out
sleep 2
press_key Down
press_key Down
press_key space  # menu entry 2 → settings
sleep 3          # the settings screen takes input once its header has settled
press_key Right  # screen mode 3 → 4
press_key space  # save and back to the menu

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
