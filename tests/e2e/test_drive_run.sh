#!/usr/bin/env bash
# A session with the real game, by keys: the window takes the size that savedata asks for; the
# settings screen turns the volume down and saves it; a normal run starts in the cab with the
# emergency brake in; with the brake off and full power the speed needle moves and the inverter's
# whine is heard at the pitch of the speed, once the departure sequence is over; the pause menu's
# "Quit the run" goes back to the splash, and Escape on the title ends the game with status 0.
set -euo pipefail
game=$1
sound_level=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"

# Screen mode 4 (a 1280 × 720 window) and volume 5; the words the game does not read hold marks
# that must come through a save unchanged.
word() { printf "\\x$(printf %02x "$1")\\x00\\x00\\x00"; }
{ word 1; word 7; word 0; word 0; word 4; word 5; word 0; word 0; word 0; word 0; word 0; word 42; } >savedata

# Places are given in the game's 1920 × 1080 picture and read in the 1280 × 720 window.
at() { echo $(($1 * 2 / 3)) $(($2 * 2 / 3)); }
region() { echo "$(($3 * 2 / 3))x$(($4 * 2 / 3))+$(($1 * 2 / 3))+$(($2 * 2 / 3))"; }
# A point of the speedometer needle's path: degrees clockwise from straight up, radius in pixels.
needle_point() {
  awk -v a="$1" -v r="$2" \
    'BEGIN { t = a * 3.14159265 / 180; printf "%d %d\n", (1123 + r * sin(t)) * 2 / 3, (882 - r * cos(t)) * 2 / 3 }'
}

sky_blue() { (($3 > 120 && $3 > $1 + 40)); }
dark_navy() { (($3 < 100 && $1 < 60)); }
highlight_amber() { (($1 > 200 && $2 > 140 && $3 < 90)); }
emergency_red() { (($1 > 180 && $2 < 110 && $3 < 110)); }
black() { (($1 < 10 && $2 < 10 && $3 < 10)); }
logo_white() { (($1 > 150 && $2 > 150 && $3 > 150)); }
needle_dark() { (($1 < 90 && $2 < 90 && $3 < 90)); }

start_display
start_game "$game" "$folder/sound.raw"
window=$(wait_for_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true
read -r width height < <(window_size "$window")
[[ "$width $height" == "1280 720" ]] || fail "screen mode 4 gave a ${width} × ${height} window"

# The splash ends on its own in the title picture.
wait_for_pixel "$window" $(at 960 56) sky_blue "the title picture did not show after the splash"
# The front-end screens stand still until a key is seen, so any change shows that it was.
whole_window=1280x720+0+0
press_until_changed space "$window" "$whole_window" "the title did not take Space"
wait_for_pixel "$window" $(at 960 56) dark_navy "the menu did not follow the title"
menu_cursor=$(region 260 335 40 505)
press_until_changed Down "$window" "$menu_cursor" "the menu cursor did not move"
press_until_changed Down "$window" "$menu_cursor" "the menu cursor did not move"
wait_for_pixel "$window" $(at 267 787) highlight_amber "the menu cursor did not reach the settings entry"
press_until_changed space "$window" "$whole_window" "the menu did not take Space"
wait_for_pixel "$window" $(at 960 267) highlight_amber "the settings screen did not settle"

# Down to the volume row, one step down, and leaving saves.
press_until_changed Down "$window" "$(region 100 260 40 300)" "the settings cursor did not move"
press_until_changed Left "$window" "$(region 1077 443 495 70)" "the volume did not change"
press_until_changed space "$window" "$whole_window" "the settings screen did not take Space"
expected="01000000070000000000000000000000040000000400000000000000$(printf '%032d' 0)2a000000"
saved=
for _ in $(seq 40); do
  [[ "$(od -An -tx1 -v savedata | tr -d ' \n')" == "$expected" ]] && saved=yes && break
  sleep 0.25
done
[[ -n "$saved" ]] || fail "savedata holds $(od -An -tx1 -v savedata | tr -d ' \n')"

# Back on the menu, the second entry starts a normal run.
wait_for_pixel "$window" $(at 267 630) dark_navy "the menu did not come back after the settings"
press_until_changed Down "$window" "$(region 260 535 40 190)" "the menu cursor did not reach Drive"
press_until_changed space "$window" "$whole_window" "the menu did not take Space"
notch_plate=$(region 1396 982 90 40)
wait_for_pixel "$window" $(at 1404 1002) emergency_red "the cab with the notch plate at EB did not show"
wait_for_pixel "$window" $(needle_point 230 50) needle_dark "the speed needle does not stand at 0"

# Nothing of the train sounds while it stands braked, only the cab's quiet ambience. This is
# measured at once: the station's announcement starts three seconds into the run.
quiet_start=$(stat -c %s sound.raw)
sleep 0.5
quiet_end=$(stat -c %s sound.raw)
read -r quiet_level _ < <("$sound_level" sound.raw 48000 "$quiet_start" "$quiet_end")

# The whine is measured where nothing else plays: after the station's departure sequence, whose
# sounds the clock starts while the train stands. They come as three stretches of sound, each
# followed by the ambience alone: the station's name; the next station's announcement with the
# doors closing under its end; the buzzer. Nothing else plays until the train has run 55 m.
departure_over() {
  "$sound_level" sound.raw 48000 "$quiet_start" "$(stat -c %s sound.raw)" 0.1 |
    awk -v bed="$quiet_level" '{ if ($1 > bed + 10) { sounding = 1; silent = 0 } else if (sounding && ++silent == 3) { ++ended; sounding = 0 } }
         END { exit !(ended >= 3 && silent >= 3) }'
}
deadline=$((SECONDS + 240))
until departure_over; do
  ((SECONDS < deadline)) || fail "the departure sequence did not end while the train stood"
  sleep 0.5
done

# The brake off notch by notch, then power notch by notch up to P5; every notch shows its plate.
for _ in $(seq 9); do
  press_until_changed Left "$window" "$notch_plate" "a brake notch did not come off"
done
capture_window "$window"
read -r red green blue < <(captured_pixel 1280 $(at 1404 1002))
! emergency_red "$red" "$green" "$blue" && ! highlight_amber "$red" "$green" "$blue" ||
  fail "the brake is still in after nine notches off (plate $red $green $blue)"
for _ in $(seq 5); do
  press_until_changed Down "$window" "$notch_plate" "a power notch did not go in"
done

# The needle leaves 0 and passes about 10 km/h, where the whine holds its pitch up to 16 km/h.
# A loaded machine can run the game at a twentieth of its speed, hence the long wait.
deadline=$((SECONDS + 240))
in_band=
until [[ -n "$in_band" ]]; do
  ((SECONDS < deadline)) || fail "the speed needle did not reach 10 km/h under full power"
  capture_window "$window"
  for angle in 256 259; do
    read -r red green blue < <(captured_pixel 1280 $(needle_point "$angle" 50))
    needle_dark "$red" "$green" "$blue" && in_band=yes
  done
done
late_start=$(stat -c %s sound.raw)
sleep 0.6
late_end=$(stat -c %s sound.raw)
read -r red green blue < <(captured_pixel 1280 $(needle_point 230 50))
! needle_dark "$red" "$green" "$blue" || fail "the needle still covers 0 km/h"

read -r level tone < <("$sound_level" sound.raw 48000 "$late_start" "$late_end")
echo "sound: standing $quiet_level dBFS; at about 10 km/h $level dBFS, strongest tone $tone Hz"
# Standing, the cab's ambience sounds some 25 dB under the announcements; the whine is well above it.
awk -v quiet="$quiet_level" -v level="$level" 'BEGIN { exit !(level > quiet + 12) }' ||
  fail "under power the sound is not louder than standing still"
# The whine, 900 Hz at a standing start, is played 77/37 times faster from 8 to 16 km/h.
((tone > 1800 && tone < 1950)) || fail "the strongest tone under power is $tone Hz, not the whine's 1873 Hz"

# The pause menu opens on "Resume"; Down moves to "Quit the run", which leaves for the splash.
# Only the pause menu draws over the top of the desk, below the windscreen.
press_until_changed Escape "$window" "$(region 605 680 700 60)" "the pause menu did not open"
wait_for_pixel "$window" $(at 960 465) highlight_amber "the pause cursor is not on Resume"
press_until_changed Down "$window" "$(region 818 462 284 176)" "the pause cursor did not move"
wait_for_pixel "$window" $(at 960 575) highlight_amber "the pause cursor is not on Quit the run"
press_until_changed space "$window" "$(region 605 325 700 420)" "the pause menu did not take Space"
wait_for_pixel "$window" $(at 200 900) black "the run did not end"
wait_for_pixel "$window" $(at 588 543) logo_white "the splash did not follow the run"
press_key space
wait_for_pixel "$window" $(at 960 56) sky_blue "the title did not follow the splash"

# Escape on the title ends the game; a window gone counts as a change.
press_until_changed Escape "$window" "$whole_window" "the title did not take Escape"
wait_for_exit
[[ "$game_status" == 0 ]] || fail "the game ended with status $game_status"
echo "drive run: settings saved, cab, needle, whine, pause and quit are right"
