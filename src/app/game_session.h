// One run of the game: the data folder and its preference store, the
// language, the seed, the wall clock, the engine with the game's content,
// and an orderly end that commits what was not saved yet.
#pragma once

#include <memory>

#include "app/game_options.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/store/preferences.h"

namespace vantrel {

class GameSession {
 public:
  // Frames of the headless build: 1/60 s of unscaled time each.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit GameSession(const GameOptions& options);
  ~GameSession();  // ends the game (Quit) if End() was not called

  // Opens the start scene, as a player sees the game begin.
  void Begin();
  // Runs one frame; in headless runs the wall clock moves with it.
  void Frame(float seconds = kFrameSeconds);
  // OnApplicationQuit, then the unsaved preferences are committed.
  void End();

  Engine& engine() { return *engine_; }
  const GameOptions& options() const { return options_; }
  PreferenceStore& store() { return *store_; }
  // The headless clock that scripts move; null in the desktop build.
  ManualClock* manualClock() { return manualClock_.get(); }

  // Set by SIGINT/SIGTERM; loops stop at the next frame and end the game.
  static bool terminationRequested();
  static int terminationSignal();  // 0 when none arrived
  static void InstallSignalHandlers();

 private:
  GameOptions options_;
  std::unique_ptr<ManualClock> manualClock_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Engine> engine_;
  bool ended_ = false;
};

}  // namespace vantrel
