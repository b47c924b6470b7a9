#!/usr/bin/env bash
# Installs what is missing, builds, and runs every unit and scenario test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
./scripts/build default
ctest --preset default -j "${VANTREL_JOBS:-$(nproc)}" "$@"
