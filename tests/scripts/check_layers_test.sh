#!/usr/bin/env bash
# The layer check on small fixture trees: a clean tree passes, and each
# planted fault (an upward include between game folders, between folders of
# one rank against their fixed order, between engine modules, from the
# engine into the game, a window header outside desktop/) fails with a line
# that names the file, the line and the include.
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Writes a file of the fixture: path, then its lines.
put() {
  local path="$work/src/$1"
  shift
  mkdir -p "$(dirname "$path")"
  printf '%s\n' "$@" >"$path"
}

clean_tree() {
  rm -rf "$work/src"
  put platform/math/math.h '#pragma once'
  put platform/core/object.h '#include "platform/math/math.h"'
  put platform/physics/vehicle/wheel.cpp '#include "platform/core/object.h"' '#include "platform/physics/body.h"'
  put platform/physics/body.h '#include <vector>'
  put state/config.h '#include "platform/core/object.h"'
  put car/car.cpp '#include "car/car.h"' '#include "state/config.h"' '#include <nlohmann/json.hpp>'
  put controls/move.cpp '#include "car/car.h"'
  put desktop/window.cpp '#include <SDL.h>' '#include "app/main.h"'
}

expect() {
  local want_status="$1" want_text="$2" what="$3"
  local out status
  out=$("$check" "$work/src" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ]; then
    echo "FAIL: $what: exit $status, expected $want_status"
    echo "$out"
    failures=$((failures + 1))
  elif [ -n "$want_text" ] && ! grep -qF -- "$want_text" <<<"$out"; then
    echo "FAIL: $what: output lacks '$want_text'"
    echo "$out"
    failures=$((failures + 1))
  fi
}

clean_tree
expect 0 "every include respects the layers" "a clean tree"

clean_tree
put car/drift.cpp '#include "state/config.h"' '' '#include "frontend/panel.h"'
expect 1 "car/drift.cpp:3: car/ may not include frontend/panel.h" "an upward include"

clean_tree
put car/drift.cpp '  #  include "controls/move.h"'
expect 1 "car/drift.cpp:1: car/ may not include controls/move.h" "one rank against its order"

clean_tree
put platform/core/engine.cpp '#include "platform/physics/body.h"'
expect 1 "platform/core may not include platform/physics/body.h" "a module using a later one"

clean_tree
put platform/render/mesh.cpp '#include "state/config.h"'
expect 1 "platform/ may not include state/config.h" "the engine including the game"

clean_tree
put platform/ui/gui.cpp '#include "platform/physics/vehicle/wheel.h"'
expect 1 "platform/ui may not include platform/physics/vehicle/wheel.h" "ui using the vehicle"

clean_tree
put frontend/panel.cpp '#include <SDL2/SDL.h>'
expect 1 "frontend/panel.cpp:1: only desktop/ may include SDL headers" "a window header outside desktop"

clean_tree
put platform/loose.cpp '#include "platform/math/math.h"'
expect 1 "platform/loose.cpp: not in a module" "a file at the engine's top level"

clean_tree
put tools/x.cpp '#include "state/config.h"'
expect 1 "folder 'tools' is not in the layer order" "an unknown folder"

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all layer-check cases passed"
