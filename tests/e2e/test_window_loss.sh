#!/usr/bin/env bash
# The real game's window destroyed from outside (xdotool windowclose), or its display connection
# cut (xkill): the session ends in time with status 1 and one line on standard error, its journal
# whole and closed by a line that says how, and the settings file as it was.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
start_display

# Prints the session's journal once its header is written, after the game has started up.
wait_for_journal() {
  local deadline=$((SECONDS + 60)) journal
  while ((SECONDS < deadline)); do
    for journal in replays/*.journal; do
      grep -q '^# savedata ' "$journal" 2>/dev/null && echo "$journal" && return 0
    done
    sleep 0.1
  done
  fail "no journal was begun"
}

for way in windowclose xkill; do
  mkdir "$folder/$way"
  cd "$folder/$way"
  start_game "$game"
  window=$(wait_for_window "$game_pid")
  journal=$(wait_for_journal)
  cp savedata savedata.before
  case $way in
    windowclose)
      xdotool windowclose "$window"
      how="the window was destroyed"
      ;;
    xkill)
      xkill -id "$window" >/dev/null
      how="the display connection was lost"
      ;;
  esac
  wait_for_exit
  [[ "$game_status" == 1 ]] || fail "$way: the game ended with status $game_status"
  [[ "$(tail -n 1 "$journal")" == "# $how" ]] || fail "$way: the journal ends: $(tail -n 3 "$journal")"
  tail -n 2 "$journal" | head -n 1 | grep -Eq '^[0-9]+ close$' ||
    fail "$way: no closing before the last line: $(tail -n 3 "$journal")"
  head -n 1 "$journal" | grep -qx '# velmarod journal' || fail "$way: the journal lost its header"
  cmp -s savedata savedata.before || fail "$way: the settings file changed"
  [[ "$(cat game.log)" == "Velmarod: $how; the session ends here" ]] ||
    fail "$way: standard error was: $(cat game.log)"
done
echo "window loss: destroyed and cut off, the journal ends whole and says how"
