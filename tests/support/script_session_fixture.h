// A fixture for tests of the script harness: each test gets its own data
// folder (removed afterwards) and Run() plays a script through a headless
// session on a fixed clock, returning the exit status and what it printed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "app/script_runner.h"

namespace vantrel {

class ScriptSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("script-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    options.headless = true;
    options.dataDir = dir;
    options.clock = DateTime::FromParts(2026, 1, 2, 3, 4, 5);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  int Run(const std::string& script, std::string& output) {
    GameSession session(options);
    session.Begin();
    std::ostringstream out;
    std::istringstream in(script);
    ScriptRunner runner(session, out);
    const int status = runner.Run(in);
    session.End();
    output = out.str();
    return status;
  }

  std::filesystem::path dir;
  GameOptions options;
};

}  // namespace vantrel
