#!/usr/bin/env bash
# A session played by keys on the real game is journalled, and its journal plays back the same:
# the session goes through a tutorial run left by the pause menu's "Quit the run", a volume change
# in the settings and a normal run's first course driven past the marker to the overrun brake's
# scored stop. velmarod-sim replays the journal with the same score line and settings; the game's
# own --replay, with keys pressed at it all along, prints the same score line again, leaves the
# player's settings as the session left them and makes no journal of its own. Bad journals are
# refused before a window opens.
set -euo pipefail
game=$1
close_window=$2
sim=$(dirname "$game")/velmarod-sim
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"

# Places are given in the game's 1920 × 1080 picture and read in the default 1366 × 768 window.
at() { echo $(($1 * 1366 / 1920)) $(($2 * 768 / 1080)); }
region() { echo "$(($3 * 1366 / 1920))x$(($4 * 768 / 1080))+$(($1 * 1366 / 1920))+$(($2 * 768 / 1080))"; }
sky_blue() { (($3 > 120 && $3 > $1 + 40)); }
dark_navy() { (($3 < 100 && $1 < 60)); }
highlight_amber() { (($1 > 200 && $2 > 140 && $3 < 90)); }
emergency_red() { (($1 > 180 && $2 < 110 && $3 < 110)); }
logo_white() { (($1 > 150 && $2 > 150 && $3 > 150)); }
whole_window=1366x768+0+0
notch_plate=$(region 1396 982 90 40)

# Waits for the game to end by itself, however slowly a loaded machine plays the journal.
wait_for_end() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$game_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "$2"
    sleep 0.5
  done
  game_status=0
  wait "$game_pid" || game_status=$?
  game_pid=
}

start_display

# The session.
SDL_AUDIODRIVER=dummy "$game" >session.out 2>game.log &
game_pid=$!
window=$(wait_for_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true
# From the title, once it shows, to the menu.
title_to_menu() {
  wait_for_pixel "$window" $(at 960 56) sky_blue "the title did not show after the splash"
  press_until_changed space "$window" "$whole_window" "the title did not take Space"
  wait_for_pixel "$window" $(at 960 56) dark_navy "the menu did not follow the title"
}
title_to_menu
press_until_changed space "$window" "$whole_window" "the menu did not start the tutorial"
wait_for_pixel "$window" $(at 1404 1002) emergency_red "the tutorial's cab did not show"
press_until_changed Escape "$window" "$(region 605 680 700 60)" "the pause menu did not open"
press_until_changed Down "$window" "$(region 818 462 284 176)" "the pause cursor did not move"
press_until_changed space "$window" "$(region 605 325 700 420)" "the pause menu did not take Space"
wait_for_pixel "$window" $(at 588 543) logo_white "the splash did not follow the quit run"

title_to_menu
press_until_changed Down "$window" "$(region 260 335 40 505)" "the menu cursor did not move"
press_until_changed Down "$window" "$(region 260 335 40 505)" "the menu cursor did not move"
wait_for_pixel "$window" $(at 267 787) highlight_amber "the menu cursor did not reach the settings"
press_until_changed space "$window" "$whole_window" "the menu did not take Space"
wait_for_pixel "$window" $(at 960 267) highlight_amber "the settings screen did not settle"
press_until_changed Down "$window" "$(region 100 260 40 300)" "the settings cursor did not move"
press_until_changed Right "$window" "$(region 1077 443 495 70)" "the volume did not change"
press_until_changed space "$window" "$whole_window" "the settings screen did not take Space"
wait_for_pixel "$window" $(at 267 630) dark_navy "the menu did not come back after the settings"
press_until_changed Down "$window" "$(region 260 535 40 190)" "the menu cursor did not reach Drive"
press_until_changed space "$window" "$whole_window" "the menu did not take Space"
wait_for_pixel "$window" $(at 1404 1002) emergency_red "the cab of the normal run did not show"
for _ in $(seq 9); do
  press_until_changed Left "$window" "$notch_plate" "a brake notch did not come off"
done
for _ in $(seq 5); do
  press_until_changed Down "$window" "$notch_plate" "a power notch did not go in"
done
# Full power runs the train past the marker, where the overrun brake stops it: a scored stop.
deadline=$((SECONDS + 300))
until grep -q '^course 1: ' session.out; do
  ((SECONDS < deadline)) || fail "no scored stop was printed: $(cat session.out game.log)"
  sleep 0.5
done
"$close_window" "$window" || fail "could not ask the window to close"
wait_for_end 30 "the game did not end once its window was closed"
[[ "$game_status" == 0 ]] || fail "the session ended with status $game_status"
grep -Eqx 'course 1: position [0-9]+, time [0-9]+, handling [0-9]+, rules [0-9]+, total [0-9]+' \
  session.out || fail "the score line is not the sim's: $(cat session.out)"
journals=(replays/*.journal)
[[ ${#journals[@]} == 1 && -f "${journals[0]}" ]] || fail "replays/ holds: $(ls -A replays)"
journal=${journals[0]}
[[ "$(stat -c %a "$journal")" == 600 ]] || fail "the journal is not the player's alone"
[[ "$(basename "$journal")" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.journal$ ]] ||
  fail "the journal is named $(basename "$journal")"
session_settings=$(od -An -tx1 -v savedata | tr -d ' \n')
[[ "$session_settings" == 010000000000000000000000000000000300000004* ]] ||
  fail "the session did not save the new volume: $session_settings"
echo "journal: $(wc -c <"$journal") bytes, $(grep -c '^[0-9]' "$journal") lines"

# The sim replays it from the journal's settings.
bounded "$sim" --script "$journal" --savedata sim-savedata >sim.out 2>sim.log ||
  fail "the sim: $(cat sim.log)"
cmp -s session.out sim.out || fail "the sim scored $(cat sim.out), the session $(cat session.out)"
cmp -s savedata sim-savedata || fail "the sim's settings differ from the session's"
# Windows line ends make no other journal.
sed 's/$/\r/' "$journal" >windows.journal
bounded "$sim" --script windows.journal >windows.out 2>windows.log || fail "the sim: $(cat windows.log)"
cmp -s session.out windows.out || fail "with Windows line ends the sim scored $(cat windows.out)"
[[ "$(od -An -tx1 -v savedata | tr -d ' \n')" == "$session_settings" ]] ||
  fail "the sim changed the player's settings"

# The game replays it in the window, whatever keys are pressed meanwhile; closing the window
# would still count.
SDL_AUDIODRIVER=dummy "$game" --replay "$journal" >replay.out 2>replay.log &
game_pid=$!
window=$(wait_for_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true
for key in Escape Down space Right Escape; do press_key "$key"; done
wait_for_end 400 "the replay did not end where the session did"
[[ "$game_status" == 0 ]] || fail "the replay ended with status $game_status: $(cat replay.log)"
cmp -s session.out replay.out || fail "the replay scored $(cat replay.out), the session $(cat session.out)"
[[ "$(od -An -tx1 -v savedata | tr -d ' \n')" == "$session_settings" ]] ||
  fail "the replay changed the player's settings"
[[ "$(ls replays)" == "$(basename "$journal")" ]] || fail "the replay made a journal: $(ls replays)"

# Bad journals are refused before anything runs.
# refused JOURNAL... MESSAGE
refused() {
  local message=${*: -1} status=0
  # A pipe must be refused, not waited on.
  bounded "$game" --replay "${@:1:$#-1}" >/dev/null 2>refusal.log || status=$?
  [[ "$status" == 2 ]] || fail "$1 gave status $status"
  grep -q -- "$message" refusal.log || fail "$1 was refused with: $(cat refusal.log)"
}
sed 's/^# version .*/# version 0.9.0/' "$journal" >other-version.journal
head -c -3 "$journal" >cut.journal
printf '1 press Space\n' >plain.txt
mkdir folder.journal
mkfifo pipe.journal
refused other-version.journal "other-version.journal:2: a journal of velmarod '0.9.0'"
refused cut.journal "cut.journal:[0-9]*: "
refused plain.txt "plain.txt:1: not a journal of velmarod"
refused missing.journal "missing.journal: cannot read the journal: No such file or directory"
refused folder.journal "folder.journal: is a folder, not a journal"
refused pipe.journal "pipe.journal: is a pipe, not a journal"
refused "$journal" "$journal" "--replay takes one journal FILE"
echo "replay: the session, the sim and the replay scored $(cat session.out)"
