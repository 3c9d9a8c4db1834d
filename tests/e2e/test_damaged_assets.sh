#!/usr/bin/env bash
# The real game beside a damaged copy of its assets (pictures, models and sounds missing, cut
# short or replaced by garbage) is played from the splash through the menu into a tutorial run,
# paused and quit: it must not end on its way, must end with status 0 when its window is closed,
# and must name each file it could not load in one line of its standard error.
set -euo pipefail
game=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"
assets=$(dirname "$game")/Assets

folder=$(mktemp -d)
trap 'stop_game; stop_display; rm -rf "$folder"' EXIT
cd "$folder"

# The game finds its assets beside itself, so it runs from a copy.
cp "$game" ./velmarod
(cd "$assets" && find . -type d) | while read -r dir; do mkdir -p "Assets/$dir"; done
(cd "$assets" && find . -type f) | while read -r file; do ln -s "$assets/$file" "Assets/$file"; done
garbage() { rm "Assets/$1" && head -c 4096 /dev/urandom >"Assets/$1"; }
truncated() { rm "Assets/$1" && head -c "$(($(stat -c %s "$assets/$1") / 2))" "$assets/$1" >"Assets/$1"; }
garbage Image/Title.png
truncated Image/Menu.png
rm Assets/Model/Rail.mqo
garbage Model/Floor_01.mqo
truncated Model/Pole.mqo
rm Assets/Sound/Decide.wav
garbage Sound/Notch.wav
truncated Sound/Theme.mp3
# Files it must name: the missing ones and the garbage; the cut ones only if they do not load.
must_name=(Image/Title.png Model/Rail.mqo Model/Floor_01.mqo Sound/Decide.wav Sound/Notch.wav)
may_name=(Image/Menu.png Model/Pole.mqo Sound/Theme.mp3)

start_display
start_game ./velmarod
window=$(wait_for_window "$game_pid")
xdotool windowfocus "$window" 2>/dev/null || true
alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended $1: $(cat game.log)"; }

# The damaged files' own lines tell where the game is: each screen loads its files as it opens.
# A key pressed before a screen takes input is pressed again.
press_until_named() {
  local key=$1 file=$2
  for _ in $(seq 40); do
    alive "before $file was asked for"
    grep -qF "$file" game.log && return 0
    press_key "$key"
  done
  fail "$file was never asked for: $(cat game.log)"
}
press_until_named space 'Notch.wav'      # title → menu
press_until_named space 'Floor_01.mqo'   # menu → the tutorial run
sleep 3
alive "in the run"
press_key Escape  # pause
press_key Down
press_key space  # quit the run
sleep 2
alive "after quitting the run"

"$close_window" "$window" || fail "could not ask the window to close"
wait_for_exit
[[ "$game_status" == 0 ]] || fail "the game ended with status $game_status: $(cat game.log)"

reports=$(grep '^Velmarod: ' game.log || true)
for file in "${must_name[@]}"; do
  path="Assets\\${file//\//\\}"
  [[ $(grep -cF "Velmarod: cannot load $path: " <<<"$reports") == 1 ]] ||
    fail "$path is not named once: $reports"
done
while read -r line; do
  [[ -z "$line" ]] && continue
  named=
  for file in "${must_name[@]}" "${may_name[@]}"; do
    [[ "$line" == "Velmarod: cannot load Assets\\${file//\//\\}: "* ]] && named=yes
  done
  [[ -n "$named" ]] || fail "a line that names no damaged file: $line"
done <<<"$reports"
echo "damaged assets: menu and a run reached; $(wc -l <<<"$reports") files named"
