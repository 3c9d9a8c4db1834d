#!/usr/bin/env bash
# Runs a program with a display: a virtual X server when xvfb-run exists, else SDL's offscreen
# video driver. Exits with the program's status.
set -u
if [ "$#" -lt 1 ]; then
  echo "usage: with_display.sh PROGRAM [ARGS...]" >&2
  exit 2
fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -r" "$@"
fi
export SDL_VIDEODRIVER=offscreen
exec "$@"
