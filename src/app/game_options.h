// What the `vantrel` command line asks for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/clock.h"

namespace vantrel {

struct GameOptions {
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::filesystem::path dataDir;      // empty: the default folder
  bool dataDirGiven = false;          // --data-dir named it
  std::string language;               // "en", "zh" or "" for the device's
  int screenWidth = 1280;
  int screenHeight = 720;
  float dpi = 160;
  uint32_t seed = 1;
  // True when no --seed was given and `seed` was drawn fresh for this run
  // (the session writes it to the log, so that the run can be replayed).
  bool freshSeed = false;
  std::optional<DateTime> clock;  // the wall clock at start
  std::optional<std::string> screenshot;
  float screenshotAfter = 3;
  // The headless demo plays this mission (1 to 24) instead of the first
  // open level: how the campaign is checked mission by mission.
  int demoMission = 0;
  // The launch statistics server (http or https); empty: none is asked.
  std::string statsUrl;
  // The store page that rating opens; empty: the game's own
  // ("market://details?id=" + the package identifier).
  std::string storeUri;
};

// $XDG_DATA_HOME/vantrel, else ~/.local/share/vantrel.
std::filesystem::path DefaultDataDir();

}  // namespace vantrel
