#!/bin/sh
# Runs a command on a virtual X display with Mesa's software OpenGL, so the
# window test needs no screen or GPU. Exits 77 (CTest's skip) when Xvfb's
# wrapper is not installed.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipping the window test (install xvfb and xauth)"
  exit 77
fi
LIBGL_ALWAYS_SOFTWARE=1
export LIBGL_ALWAYS_SOFTWARE
# No sound card is needed either; SDL's dummy driver stands in for one.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_AUDIODRIVER
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
