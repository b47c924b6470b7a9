#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window when there is a
# display, otherwise the headless autopilot demo. Extra arguments go to the
# game (for example ./run.sh --language zh).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
./scripts/build default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/vantrel "$@"
else
  exec ./build/default/vantrel --headless "$@"
fi
