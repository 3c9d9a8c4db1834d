#!/usr/bin/env bash
# Runs a program with a display: a virtual X server when xvfb-run exists, else SDL's offscreen
# video driver. Exits with the program's status.
set -u
if [ "$#" -lt 1 ]; then
  echo "usage: with_display.sh PROGRAM [ARGS...]" >&2
  exit 2
fi
if command -v xvfb-run >/dev/null 2>&1; then
  # -noreset: the server otherwise resets each time its last client leaves and refuses the
  # connections that arrive meanwhile, such as the next kit a test program starts.
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -r -noreset" "$@"
fi
export SDL_VIDEODRIVER=offscreen
exec "$@"
