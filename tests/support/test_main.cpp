// Every test starts from the game's start state: before each test's fixture
// is made, every process-wide value (Config, the language, the vehicle
// rules, the level-of-detail bias, the stores, the clock, the data search)
// goes back to its start through the one reset the game itself uses.
#include <gtest/gtest.h>

#include "state/game_state_reset.h"

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { vantrel::ResetGameState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Suites that build a shared world in SetUpTestSuite see the start state too.
  vantrel::ResetGameState();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return RUN_ALL_TESTS();
}
