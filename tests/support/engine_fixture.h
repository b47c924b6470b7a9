// The shared fixture of the game's tests: a fresh engine, made after the
// reset that test_main runs before every test (so no fixture resets by
// hand), and a helper that runs frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace vantrel {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // Runs `seconds` of frames of 1/60 s (at least one).
  void RunSeconds(float seconds) {
    const int frames = seconds * 60 + 0.5f < 1 ? 1 : static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
  }

  Engine engine;
};

}  // namespace vantrel
