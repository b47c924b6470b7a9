// The trip computer and the bottom speed readout: what the distance and the
// fuel count in each step, the tank read and refilled, the readouts' text,
// the missions button (its blink, its count of missions won and the steps
// in which it acts) and the trip saved when the drive ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "car/car_physics.h"
#include "car/tool_board.h"
#include "car/tool_speed.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "state/init_missions.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Drives the trip computer through whole engine frames and checks its numbers, its layout and what
// it draws. SetUp makes the GUI system and a player car, and each test then calls MakeBoard once
// its stored preferences are in place, because the board reads them on creation. The tests set the
// car's Speed and the static Config fields, run frames, and read the results from the board, from
// PlayerPrefs or from the last GUI pass. The opened counter records calls of the board's
// showMissions callback.
class TripComputerTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine.service<GuiSystem>();
    GameObject* player = GameObject::Create("Player");
    car = player->AddComponent<CarPhysics>();
  }
  ToolBoard* MakeBoard() {
    board = GameObject::Create("ToolBoard")->AddComponent<ToolBoard>();
    board->showMissions = [this] { ++opened; };
    return board;
  }
  // Looks for an exact match of the whole text in the last GUI pass, so a frame must have run
  // after the change under test.
  bool Drawn(const std::string& text) {
    for (const GuiDrawCommand& c : engine.findService<GuiSystem>()->LastPassDrawList())
      if (c.text == text) return true;
    return false;
  }

  CarPhysics* car = nullptr;
  ToolBoard* board = nullptr;
  int opened = 0;
};

struct CountCase {
  const char* name;
  int step;
  int missionStep;
  float speed;     // m/s, held for one second
  float distance;  // gained by Config.DistanceKM
  float fuel;      // FillFuelCL after
};

class TripCountTest : public TripComputerTest, public ::testing::WithParamInterface<CountCase> {};

// The expected values follow from one second at 25 m/s: the trip gains 0.003 km per metre driven,
// so 0.075, and the tank loses 0.0003 per metre, so 1 - 0.0075 = 0.9925. Reversing counts by the
// size of the speed. A mission counts distance but burns no fuel, and steps 5, 3 and 33 count
// neither.
TEST_P(TripCountTest, DistanceAndFuelCountByStep) {
  const CountCase& c = GetParam();
  MakeBoard();
  Config::Step = c.step;
  Config::MissionStep = c.missionStep;
  car->Speed = c.speed;
  RunFrames(60);
  EXPECT_NEAR(Config::DistanceKM, c.distance, 1e-4f);
  EXPECT_NEAR(board->FillFuelCL, c.fuel, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TripCountTest,
                         ::testing::Values(CountCase{"freeRide", 1, 0, 25, 0.075f, 0.9925f},
                                           CountCase{"reversing", 1, 0, -25, 0.075f, 0.9925f},
                                           CountCase{"inAMission", 1, 2, 25, 0.075f, 1},
                                           CountCase{"waitingBraked", 5, 0, 25, 0, 1},
                                           CountCase{"paused", 3, 0, 25, 0, 1},
                                           CountCase{"lowFrameRateDialog", 33, 0, 25, 0, 1}),
                         [](const ::testing::TestParamInfo<CountCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(TripComputerTest, AnEmptyOrInvalidStoredTankStartsFull) {
  struct Case {
    float stored;
    float level;
    float storedAfter;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Zero, a negative level and NaN each become a full tank, both on the board and in the store.
  // The valid 0.4 is kept.
  for (const Case c : {Case{0, 1, 1}, Case{-0.5f, 1, 1}, Case{nan, 1, 1}, Case{0.4f, 0.4f, 0.4f}}) {
    PlayerPrefs::SetFloat(PrefKeys::kFuel, c.stored);
    ToolBoard* b = MakeBoard();
    EXPECT_FLOAT_EQ(b->FillFuelCL, c.level) << c.stored;
    // The default of -1 is none of the expected levels, so a missing key cannot pass for a stored
    // one.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::kFuel, -1), c.storedAfter) << c.stored;
    Object::Destroy(&b->gameObject());
    RunFrames(1);
  }
}

TEST_F(TripComputerTest, ARunDryTankRefillsAndIsStoredFull) {
  PlayerPrefs::SetFloat(PrefKeys::kFuel, 0.001f);
  MakeBoard();
  Config::Step = Config::stepInGame;
  // At 0.009 per second the 0.001 left lasts about 0.11 s. After the refill some 0.89 s remain,
  // which burn 0.008, so the level ends near 0.992 while the store still holds the 1 written at
  // the refill.
  car->Speed = 30;  // 0.009 of a tank per second
  RunFrames(60);
  EXPECT_GT(board->FillFuelCL, 0.99f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::kFuel, -1), 1);
}

TEST_F(TripComputerTest, ReadoutsShowTheAdjustedSpeed) {
  MakeBoard();
  GameObject::Find("ToolBoard")->AddComponent<ToolSpeed>();
  // The readouts multiply the speed by this: 25 * 4 gives 100, and -0.1 * 4 gives -0.4. The bottom
  // readout rounds that to 0 and must drop the sign, while the board keeps one decimal and the
  // minus.
  Config::SpeedAdjust = 4;
  car->Speed = 25;
  RunFrames(2);
  EXPECT_TRUE(Drawn("100 km/h"));
  EXPECT_TRUE(Drawn("100.0"));
  car->Speed = -0.1f;  // creeping back: no minus zero
  RunFrames(1);
  EXPECT_TRUE(Drawn("0 km/h"));
  EXPECT_TRUE(Drawn("-0.4"));
}

TEST_F(TripComputerTest, LayoutSitsUnderThePauseButtonAndTheReadoutAtTheBottom) {
  Config::WidthRatio = 2;
  MakeBoard();
  board->pauseRect = [] { return Rect(0, 0, 100, 100); };
  auto* readout = GameObject::Find("ToolBoard")->AddComponent<ToolSpeed>();
  readout->pad32 = [] { return 64.0f; };
  RunFrames(1);
  // With the width ratio of 2 the scale is 0.9, so w is 230.4 and h is 45. The rows then start at
  // 96, 149 and 202, eight units apart, and the gauge can fill 187 / 256 of w, which is 168.3.
  const float w = 256 * 0.45f * 2, h = 50 * 0.45f * 2;
  EXPECT_FLOAT_EQ(board->rectImgSpeed.y, 96);
  EXPECT_FLOAT_EQ(board->rectImgSpeed.width, w);
  EXPECT_EQ(board->tailleTexte, 32);
  EXPECT_FLOAT_EQ(board->rectTexture.y, 96 + h + 8);
  EXPECT_FLOAT_EQ(board->rectMissions.y, 96 + 2 * h + 16);
  EXPECT_FLOAT_EQ(board->rectMissions.height, w / 2);
  EXPECT_FLOAT_EQ(board->fillwaterMax - board->fillwaterMin, (245.0f - 58.0f) / 256 * w);
  EXPECT_EQ(readout->tailleTexte, 40);
  EXPECT_FLOAT_EQ(readout->rectLabel.x, static_cast<float>(Screen::width()) / 2 - 200);
  EXPECT_FLOAT_EQ(readout->rectLabel.y, static_cast<float>(Screen::height()) - 40 - 16);
}

TEST_F(TripComputerTest, TheFuelGaugeFillsByTheLevelAndHidesInAMission) {
  MakeBoard();
  // A texture of the test's own lets the draw list be searched for the gauge by pointer.
  board->JaugeFill = std::make_shared<Texture2D>(1, 1, "fill");
  board->FillFuelCL = 0.5f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(board->rectTextureFill.width, (board->fillwaterMax - board->fillwaterMin) / 2);
  EXPECT_NE(engine.findService<GuiSystem>()->FindLastPassButton("MissionsBT"), nullptr);
  Config::MissionStep = Config::mstepInGame;
  RunFrames(1);
  EXPECT_EQ(engine.findService<GuiSystem>()->FindLastPassButton("MissionsBT"), nullptr);
  for (const GuiDrawCommand& c : engine.findService<GuiSystem>()->LastPassDrawList())
    EXPECT_NE(c.texture, board->JaugeFill);
}

TEST_F(TripComputerTest, TheMissionsButtonActsOnlyWhileDrivingOrWaiting) {
  struct Case {
    int step;
    bool acts;
  };
  MakeBoard();
  RunFrames(1);
  for (const Case c : {Case{1, true}, Case{5, true}, Case{33, false}, Case{6, false},
                       Case{3, false}, Case{11, false}}) {
    Config::Step = c.step;
    opened = 0;
    // The click is only requested here; the GUI pass of the next frame hands it to the button, so
    // the step must be set before.
    engine.findService<GuiSystem>()->RequestClick("MissionsBT");
    RunFrames(1);
    EXPECT_EQ(opened, c.acts ? 1 : 0) << "step " << c.step;
  }
}

TEST_F(TripComputerTest, TheMissionsButtonCountsTheMissionsWon) {
  InitMissions::setAllMissions();
  // A mission counts as won from one star up: 1 and 5 count, 2 with zero stars does not, which
  // gives 2 of 24.
  PlayerPrefs::SetInt(PrefKeys::MissionStars(1), 3);
  PlayerPrefs::SetInt(PrefKeys::MissionStars(2), 0);
  PlayerPrefs::SetInt(PrefKeys::MissionStars(5), 1);
  MakeBoard();
  RunFrames(1);
  EXPECT_TRUE(Drawn("Mission \n2/24"));
  // A mission won in this drive counts once the drive is back in free ride.
  Config::MissionStep = Config::mstepInGame;
  // The board needs a frame inside the mission to notice the later return to free ride, which is
  // when it counts again.
  RunFrames(1);
  PlayerPrefs::SetInt(PrefKeys::MissionStars(9), 2);
  Config::MissionStep = Config::mstepNone;
  RunFrames(2);
  EXPECT_TRUE(Drawn("Mission \n3/24"));
  LanguageManager::mLanguage = LanguageManager::Chinese;
  EXPECT_EQ(ToolBoard::MissionsLabel(3), "任务 \n3/24");
}

// The samples fall in the middle of the half seconds, away from the switches: 0.25 s is normal,
// 0.75 s active, 1.25 s normal. The last 19 s lead to 20.25 s, just past the end of the blinking.
TEST_F(TripComputerTest, TheButtonBlinksEveryHalfSecondForTwentySeconds) {
  MakeBoard();
  // Reads the picture from the skin in use rather than from the board, so it shows what the button
  // is really drawn with. It gives null when the skin has no such style.
  auto face = [&] {
    const GUIStyle* style = GUI::skin()->FindStyle("MissionsBT");
    return style ? style->normal.background : nullptr;
  };
  Config::guiskin = GUISkin::MakeDefault();
  Config::guiskin->AddStyle(GUIStyle("MissionsBT"));
  board->missionNormal = std::make_shared<Texture2D>(1, 1, "normal");
  board->missionActive = std::make_shared<Texture2D>(1, 1, "active");
  RunSeconds(0.25f);
  EXPECT_FALSE(board->mActive);
  EXPECT_EQ(face(), board->missionNormal);
  RunSeconds(0.5f);
  EXPECT_TRUE(board->mActive);
  EXPECT_EQ(face(), board->missionActive);
  RunSeconds(0.5f);
  EXPECT_FALSE(board->mActive);
  RunSeconds(19);
  EXPECT_FALSE(board->warnMission);
  EXPECT_FALSE(board->warnMissionGUI);
  EXPECT_EQ(face(), board->missionNormal);
}

// The first off and on leaves the blink running and the second ends it. The counter stays at 1
// after both, so it must not be read as the total number of disablings.
TEST_F(TripComputerTest, TheSecondDisablingStopsTheBlink) {
  MakeBoard();
  RunFrames(1);
  board->setEnabled(false);
  board->setEnabled(true);
  RunFrames(1);
  EXPECT_TRUE(board->warnMission);
  board->setEnabled(false);
  board->setEnabled(true);
  RunFrames(1);
  EXPECT_FALSE(board->warnMission);
  EXPECT_EQ(board->countDisable, 1);
}

TEST_F(TripComputerTest, TheTripIsSavedWhenTheDriveEnds) {
  PlayerPrefs::SetFloat(PrefKeys::kDistanceKm, 1.5f);
  PlayerPrefs::SetFloat(PrefKeys::kMaxSpeed, 20);
  MakeBoard();
  EXPECT_FLOAT_EQ(Config::DistanceKM, 1.5f);
  EXPECT_FLOAT_EQ(Config::MaxSpeed, 20);
  Config::DistanceKM = 2;
  Config::MaxSpeed = 33;
  // Pausing the application must write the trip at once, without waiting for the board to go.
  engine.SetApplicationPaused(true);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::kDistanceKm, 0), 2);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::kMaxSpeed, 0), 33);
  engine.SetApplicationPaused(false);
  // A new value after the pause tells the save made on destruction apart from the earlier one.
  Config::DistanceKM = 3;
  Object::Destroy(&board->gameObject());
  RunFrames(1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::kDistanceKm, 0), 3);
}

}  // namespace
}  // namespace vantrel
