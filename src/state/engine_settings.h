// The values the engine layer leaves to the game, set once at start-up (and
// again by ResetGameState): where the data files are looked for, and the
// vehicle presets and drift rule of vehicle_rules.h.
#pragma once

namespace vantrel {

// The game's data search: $VANTREL_DATA_DIR, then <prefix>/share/vantrel/data
// beside an installed executable, then, for a binary in its own build tree,
// the source data folder that the build names in vantrel-build-tree.txt.
void ApplyGameEngineSettings();

}  // namespace vantrel
