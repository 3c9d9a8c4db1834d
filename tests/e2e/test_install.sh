#!/usr/bin/env bash
# The game as a player installs it: the .deb that CPack makes from this build holds the game, its
# assets, a desktop entry, icons, AppStream metadata and a manual page that Debian's validators
# accept; the unpacked game answers --help, --version and a bad argument, and started from a
# folder it cannot write in, it finds its assets, shows the title, keeps its settings in
# $HOME/.local/share/velmarod and writes nothing where it was started.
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
depends=$(dpkg-deb -f "$package" Depends)
for needed in fonts-liberation fonts-dejavu-core fonts-ipafont-gothic "libgl1-mesa-dri | libgl1" \
  libsdl2-2.0-0; do
  [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done
[[ "$(dpkg-deb -f "$package" Section)" == games ]] || fail "the package is not in section games"

root=$scratch/root
dpkg-deb -x "$package" "$root"
installed=$root/usr/games/velmarod
share=$root/usr/share
[[ -x "$installed" ]] || fail "the package holds no usr/games/velmarod"
[[ -f "$share/games/velmarod/Assets/Image/Title.png" ]] || fail "the package holds no assets"
[[ -f "$share/man/man6/velmarod.6.gz" ]] || fail "the package holds no manual page"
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
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >appstream.log 2>&1 ||
  fail "appstreamcli refused the metadata: $(cat appstream.log)"
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata does not list release $version"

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
echo "install: package, desktop files, arguments, assets, savedata and journal are right"
