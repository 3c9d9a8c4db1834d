#!/usr/bin/env bash
# The game as a player installs it: the .deb that CPack makes from this build holds the game and
# the sim, their assets, a desktop entry, icons, AppStream metadata, manual pages and a licence
# that Debian's validators accept, and lintian finds nothing to warn of; the unpacked game answers
# --help, --version and a bad argument, and started from a folder it cannot write in, it finds its
# assets, shows the title, keeps its settings in $HOME/.local/share/velmarod and writes nothing
# where it was started; the unpacked sim plays a drive and the game's journal exactly as the
# build's sim does.
set -euo pipefail
game=$1
close_window=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/display.sh"
build=$(dirname "$game")
version=$VELMAROD_VERSION
id=io.github.velmarod.Velmarod

scratch=$(mktemp -d)
trap 'stop_game; stop_display; chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
cd "$scratch"

# Packed into the scratch folder, so that the build folder gains no package.
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pack" >cpack.log 2>&1 ||
  fail "cpack failed: $(tail -n 5 cpack.log)"
package=pack/velmarod_${version}_$(dpkg --print-architecture).deb
[[ -f "$package" ]] || fail "no $package; cpack made: $(ls pack)"
# Each needed package stands alone, not as one choice among others that apt may take instead:
# libepoxy opens libGL.so.1 from libgl1, which needs a driver behind it.
depends=$(dpkg-deb -f "$package" Depends)
depends_list=", $depends,"
for needed in fonts-liberation fonts-dejavu-core fonts-ipafont-gothic libgl1 libgl1-mesa-dri \
  "libsdl2-2.0-0 (>= *)"; do
  # Unquoted, so that the version of libsdl2 matches as a pattern.
  [[ "$depends_list" == *", "$needed","* ]] || fail "the package does not depend on $needed alone: $depends"
done
[[ "$(dpkg-deb -f "$package" Section)" == games ]] || fail "the package is not in section games"

root=$scratch/root
dpkg-deb -x "$package" "$root"
installed=$root/usr/games/velmarod
share=$root/usr/share
installed_sim=$root/usr/games/velmarod-sim
[[ -x "$installed" ]] || fail "the package holds no usr/games/velmarod"
[[ -x "$installed_sim" ]] || fail "the package holds no usr/games/velmarod-sim"
[[ -f "$share/games/velmarod/Assets/Image/Title.png" ]] || fail "the package holds no assets"
for page in velmarod velmarod-sim; do
  [[ -f "$share/man/man6/$page.6.gz" ]] || fail "the package holds no manual page $page.6"
done
copyright=$share/doc/velmarod/copyright
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -A2 -x "Files: \*" "$copyright" | grep -qx "License: Expat" ||
  fail "the copyright file does not give the MIT (Expat) licence for the package's files"
for size in 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f "$icon" ]] || fail "the package holds no ${size}x${size} icon"
  [[ "$(identify -format %wx%h "$icon")" == "${size}x${size}" ]] ||
    fail "the ${size}x${size} icon is $(identify -format %wx%h "$icon")"
done
desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=velmarod" "$desktop" || fail "the desktop entry starts another program"
# Strict: a warning or a hint fails too, only pedantic remarks pass.
appstreamcli validate --no-net --strict "$share/metainfo/$id.metainfo.xml" >appstream.log 2>&1 ||
  fail "appstreamcli refused the metadata: $(cat appstream.log)"
# What a software centre shows of the game beyond the validator's demands.
for element in "<project_license>MIT</project_license>" '<url type="homepage">' \
  '<screenshot type="default">' '<content_rating type="oars-1.1"' '<launchable type="desktop-id">'; do
  grep -qF "$element" "$share/metainfo/$id.metainfo.xml" || fail "the metadata has no $element"
done
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not list release $version"

# lintian, where it is installed (the test kit has it), reads the package as Debian's archive
# would: no error, no warning, and no hint that a binary lacks Debian's default hardening.
if command -v lintian >/dev/null; then
  status=0
  lintian -I --fail-on none "$package" >lintian.log 2>&1 || status=$?
  [[ "$status" == 0 ]] || fail "lintian could not read the package: $(cat lintian.log)"
  if grep -E "^[EW]: |hardening-" lintian.log; then fail "lintian found faults in the package"; fi
fi

# The unpacked sim finds the installed assets as the game does: a drive to course 1's scored stop,
# traced, comes out byte for byte as the build's sim gives it, with nothing missing.
drive_script=$scratch/drive.txt
# "Drive" on the menu; at the departure second the brake off and full power, then coasting, then
# B6 to a stand on the marker, three turns between presses.
{
  printf '%s\n' "183 press Space" "185 press Down" "188 press Space"
  for turn in $(seq 940 3 964); do echo "$turn press Left"; done
  for turn in $(seq 967 3 979); do echo "$turn press Down"; done
  for turn in $(seq 1612 3 1624); do echo "$turn press Up"; done
  for turn in $(seq 2137 3 2152); do echo "$turn press Right"; done
} >"$drive_script"
# Each sim in an empty folder of its own, where it keeps its settings.
run_sim() {
  local sim=$1 name=$2
  shift 2
  mkdir "$scratch/$name"
  (cd "$scratch/$name" && bounded "$sim" "$@" --trace trace.jsonl >scores.out 2>errors.out) ||
    fail "$sim $* ended with status $?: $(cat "$scratch/$name/errors.out")"
  [[ ! -s "$scratch/$name/errors.out" ]] || fail "$sim $* said: $(head -n 3 "$scratch/$name/errors.out")"
}
run_sim "$build/velmarod-sim" built-drive --script "$drive_script" --turns 2700
run_sim "$installed_sim" installed-drive --script "$drive_script" --turns 2700
grep -qx "course 1: position [0-9]*, time [0-9]*, handling [0-9]*, rules [0-9]*, total [0-9]*" \
  built-drive/scores.out || fail "the build's sim scored no stop: $(cat built-drive/scores.out)"
cmp -s built-drive/scores.out installed-drive/scores.out ||
  fail "the unpacked sim scored $(cat installed-drive/scores.out), the build's $(cat built-drive/scores.out)"
cmp -s built-drive/trace.jsonl installed-drive/trace.jsonl ||
  fail "the unpacked sim's trace differs from the build's: $(cmp built-drive/trace.jsonl installed-drive/trace.jsonl)"

home=$scratch/home
start_here=$scratch/start
mkdir "$home" "$start_here"
chmod 555 "$start_here"
# The game as a player starts it: from a folder it may not write in, with its own home (root
# writes there anyway, so the folder is also checked for being empty at the end).
player_env=(-u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy)
# Without a display, so that a game that ignored its arguments would end at once rather than
# open a window.
run_without_display() {
  (cd "$start_here" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${player_env[@]}" \
    "$installed" "$@")
}

status=0
run_without_display --help >help.out 2>help.err || status=$?
[[ "$status" == 0 ]] || fail "--help ended with status $status: $(cat help.err)"
grep -qi usage help.out || fail "--help printed: $(cat help.out)"
status=0
run_without_display --version >version.out 2>version.err || status=$?
[[ "$status" == 0 ]] || fail "--version ended with status $status: $(cat version.err)"
[[ "$(cat version.out)" == "velmarod $version" ]] || fail "--version printed: $(cat version.out)"
status=0
run_without_display --no-such-option >bad.out 2>bad.err || status=$?
[[ "$status" == 2 ]] || fail "a bad argument ended with status $status"
[[ $(wc -l <bad.err) == 1 && -s bad.err ]] || fail "a bad argument said: $(cat bad.err)"

start_display
(cd "$start_here" && exec env "${player_env[@]}" "$installed") 2>game.log &
game_pid=$!
window=$(wait_for_window "$game_pid")
sky_blue() { (($3 > 120 && $3 > $1 + 40)); }
wait_for_pixel "$window" 683 40 sky_blue "the title picture did not show after the splash"

data=$home/.local/share/velmarod
[[ -f "$data/savedata" ]] || fail "no savedata in $data: $(ls -AR "$home")"
[[ "$(stat -c %a "$data")" == 700 ]] || fail "the data folder has mode $(stat -c %a "$data")"
[[ "$(stat -c %a "$data/savedata")" == 600 ]] ||
  fail "savedata has mode $(stat -c %a "$data/savedata")"
expected="01000000$(printf '%024d' 0)0300000003000000$(printf '%048d' 0)"
[[ "$(od -An -tx1 -v "$data/savedata" | tr -d ' \n')" == "$expected" ]] ||
  fail "savedata holds $(od -An -tx1 -v "$data/savedata" | tr -d ' \n')"

"$close_window" "$window" || fail "could not ask the window to close"
wait_for_exit
[[ "$game_status" == 0 ]] || fail "the game ended with status $game_status"
if grep -i "cannot load" game.log; then fail "the installed game could not load its assets"; fi
# The session's journal is kept beside the settings, the player's alone.
journals=("$data"/replays/*.journal)
[[ ${#journals[@]} == 1 && -f "${journals[0]}" ]] || fail "no journal in $data/replays: $(ls -AR "$data")"
[[ "$(stat -c %a "$data/replays") $(stat -c %a "${journals[0]}")" == "700 600" ]] ||
  fail "the journal's folder and file have modes $(stat -c %a "$data/replays" "${journals[0]}")"
[[ -z "$(ls -A "$start_here")" ]] || fail "the game wrote in the folder it was started from: $(ls -A "$start_here")"
# The player checks the session's journal with the installed sim, as the manual page says.
run_sim "$build/velmarod-sim" built-journal --script "${journals[0]}"
run_sim "$installed_sim" installed-journal --script "${journals[0]}"
cmp -s built-journal/trace.jsonl installed-journal/trace.jsonl ||
  fail "the unpacked sim played the journal otherwise than the build's: $(cmp built-journal/trace.jsonl installed-journal/trace.jsonl)"
echo "install: package, lintian, licence, desktop files, arguments, assets, savedata, journal and sim are right"
