// The drift-track controller on a straight test course: the race clock and
// its start, goals and laps, the finish and the verdict with its stars, the
// failures and their texts, damage, drift points, the wrong-way check, the
// arrow and the clean-up when the mission content goes.
#include "car/track_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "car/drift_manager.h"
#include "car/track_node.h"
#include "content/content.h"
#include "content/drift_panel.h"
#include "content/mission_prefabs.h"
#include "content/track_data.h"
#include "controls/player_move.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/services/led_sign.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Setup and launch are separate steps so that a test can change the mission or the course in
// between. Time then moves through the frames a test runs, and the car moves where a test puts it.
class TrackMainTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    GameObject* canvas = CreateUIObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    drift = BuildDriftManager(&canvas->transform())->GetComponent<DriftManager>();

    GameObject* player = GameObject::Create("Player");
    body = player->AddComponent<Rigidbody>();
    body->setIsKinematic(true);  // the tests place the car themselves
    car = player->AddComponent<CarPhysics>();
    car->driftManager = drift;
    player->AddComponent<PlayerMove>();
    player->AddComponent<MyPlayerManager>();
    carTransform = &player->transform();

    mission = std::make_shared<OneMission>();
    mission->Type = Config::typeTrackDrift;
    // star1 is the point goal and earns the first star. star2 and star3 are percentages above it,
    // so here the second star needs 1100 points and the third 1200.
    mission->star1 = 1000;
    mission->star2 = 10;
    mission->star3 = 20;
    mission->opt1 = 1.7f;  // floored to one lap
    // Race time in seconds. opt3 below switches damage: 0 leaves it off, 1 turns it on.
    mission->opt2 = 60;
    mission->opt3 = 0;
    mission->line1 = "Docker";
    mission->spotId = 1;
    Config::currentMISSION = mission;

    // Three nodes straight along +Z, then one off to the right.
    spot.id = 1;
    spot.nodes = {{0, 0, 20}, {0, 0, 40}, {0, 0, 60}, {30, 0, 80}};
    spot.ledSign = {{8, 0, 5}, 0};
    spot.spawnStart = {{0, 0, 0}, 0};
    // Chosen away from the start and turned by 90 degrees, so the win test can tell that this pose
    // was handed on.
    spot.forceRespawn = TrackPose{{-5, 0, -5}, 90};
  }

  // Creates the mission content as the manager does and runs its first
  // frame with the car waiting for the first throttle.
  void Launch() {
    // The builder reads the course when the content is instantiated, so node changes made before
    // Launch() take effect.
    Resources::RegisterPrefab("mission/TrackMainTest",
                              [this] { return BuildMissionContent(spot); });
    content = Resources::Instantiate("mission/TrackMainTest");
    track = content->GetComponent<TrackMain>();
    // These callbacks replace the game's own reaction to a verdict. They count the calls and move
    // the step out of driving, so a test can tell one verdict from a repeated one.
    track->winMission = [this] {
      ++wins;
      Config::Step = Config::stepWinMission;
    };
    track->lostMission = [this] {
      ++losses;
      Config::Step = Config::stepFinFailed;
    };
    // The clock stands still in this step; a test calls Go() when driving should begin.
    Config::Step = Config::stepInGameButNotReady;
    Config::MissionStep = Config::mstepInGame;
    engine.RunFrame(kFrame);
  }
  void Go() { Config::Step = Config::stepInGame; }
  // One call is one frame, and a frame passes at most one goal, so nodes must be visited one call
  // at a time.
  void DriveTo(Vector3 position) {
    carTransform->setPosition(position);
    engine.RunFrame(kFrame);
  }
  // Drives through every node of the course once.
  void DriveOneLap() {
    // One unit beyond the node along +Z puts the car past the goal's plane, where it counts as
    // passed.
    for (const Vector3& node : spot.nodes) DriveTo(node + Vector3(0, 0, 1));
    DriveTo({0, 0, 0});  // back behind node 1 for the next lap
  }
  // Ends a drift worth the given points at once, so the total grows by a known amount without
  // simulating a slide. The race must be running for the points to count.
  void EndDrift(float points) {
    car->isDrifting = true;
    car->driftPoint = points;
    car->DriftEnd(true);
  }
  // Needs the content, so call it after Launch().
  std::string Led() const {
    return content->transform().Find("LedSign")->gameObject().GetComponent<LedSign>()->text();
  }

  DriftManager* drift = nullptr;
  Rigidbody* body = nullptr;
  CarPhysics* car = nullptr;
  Transform* carTransform = nullptr;
  std::shared_ptr<OneMission> mission;
  TrackSpotData spot;
  GameObject* content = nullptr;
  TrackMain* track = nullptr;
  int wins = 0;
  int losses = 0;
};

TEST_F(TrackMainTest, StartReadsTheRecordAndPutsThePanelInRaceMode) {
  Launch();
  EXPECT_EQ(track->TotalDrift, 1000);
  EXPECT_EQ(track->NbLap, 1);
  EXPECT_EQ(track->TimeLeft, 60);
  EXPECT_FALSE(track->CarDamage);
  // During the race this score is the number of points still missing, so it starts at the goal and
  // falls with each drift. The verdict replaces it with the total on a win.
  EXPECT_EQ(Config::currentScore, 1000);
  EXPECT_EQ(track->goalNode.get(), track->firstNode.get());
  EXPECT_EQ(track->firstNode->name(), "1");

  EXPECT_TRUE(drift->Race->activeSelf());
  EXPECT_FALSE(drift->FreeFlight->activeSelf());
  EXPECT_FALSE(drift->carDamage->activeSelf()) << "no damage in this tier";
  EXPECT_EQ(drift->textRaceLap->text, "1/1");
  EXPECT_EQ(drift->textPointTotalRace->text, "1000");
  EXPECT_EQ(drift->raceDriftPointLeft->text, "DRIFTPOINT LEFT");
  EXPECT_EQ(drift->textRaceTime->text, "01:00");
  EXPECT_EQ(Led(), "Docker");
}

TEST_F(TrackMainTest, TheClockRunsOnlyWhileDriving) {
  Launch();
  // Two seconds pass before the throttle and must leave the full 60 on the clock.
  RunSeconds(2);  // waiting for the first throttle
  EXPECT_EQ(track->TimeLeft, 60);
  Go();
  RunSeconds(1);
  EXPECT_NEAR(track->TimeLeft, 59, 1e-3);
  EXPECT_TRUE(track->onceMusic);
  Config::Step = Config::stepPause;
  RunSeconds(1);
  EXPECT_NEAR(track->TimeLeft, 59, 1e-3);
}

TEST_F(TrackMainTest, GoalsPassInOrderOnlyFromBehindTheirPlane) {
  Launch();
  Go();
  DriveTo({0, 0, 19});
  EXPECT_EQ(track->goalNode->name(), "1") << "still behind node 1";
  DriveTo({0, 0, 45});  // past nodes 1 and 2 at once: one goal per frame
  EXPECT_EQ(track->goalNode->name(), "2");
  // The arrow's target runs two nodes ahead of the goal: goal 2 gives node 4, and goal 3 has
  // nothing left to point at.
  EXPECT_EQ(track->goalRadar->name(), "4");
  engine.RunFrame(kFrame);
  EXPECT_EQ(track->goalNode->name(), "3");
  EXPECT_EQ(track->goalRadar.get(), nullptr) << "no node two after node 3";
}

TEST_F(TrackMainTest, TwoLapsCountOnThePanelAndTheSign) {
  mission->opt1 = 2;
  Launch();
  Go();
  // The sign keeps the mission's own line for the first ten seconds and then shows the lap, so the
  // test runs just past that.
  RunSeconds(10.1f);
  EXPECT_EQ(Led(), "LAP|1/2");
  DriveOneLap();
  EXPECT_EQ(track->currentLap, 2);
  EXPECT_EQ(track->goalNode->name(), "1");
  EXPECT_EQ(drift->textRaceLap->text, "2/2");
  // The second lap is the last, so the sign switches to the finish text while the race itself is
  // still running.
  EXPECT_EQ(Led(), "Finish!");
  EXPECT_FALSE(track->isFinished);
  DriveOneLap();
  EXPECT_TRUE(track->isFinished);
}

// With a single lap the first lap is also the last, so the sign goes from the mission's line
// straight to the finish text and shows no lap count. The two checks sit at 9.9 and 10.1 seconds,
// either side of the change.
TEST_F(TrackMainTest, TheSignShowsFinishTenSecondsIntoASingleLap) {
  Launch();
  Go();
  RunSeconds(9.9f);
  EXPECT_EQ(Led(), "Docker");
  RunSeconds(0.2f);
  EXPECT_EQ(Led(), "Finish!");
}

TEST_F(TrackMainTest, TheLastGoalFinishesTheRaceAndTheVerdictFollows) {
  Launch();
  Go();
  // 1250 points are 25% above the goal of 1000, past the 20% needed for the third star.
  EndDrift(1250);
  // The result is dropped so that the search below looks at the sounds of the lap and not at
  // earlier ones.
  Audio::TakeStartedSounds();
  DriveOneLap();
  EXPECT_TRUE(track->isFinished);
  // The step already reads as won at the finish line, although winMission has not been called yet:
  // wins is still 0 further down.
  EXPECT_EQ(Config::Step, Config::stepWinMission);
  EXPECT_EQ(Config::MissionStep, Config::mstepEnd);
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  const auto sounds = Audio::TakeStartedSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Sounds/Finish"), sounds.end());
  const float left = track->TimeLeft;
  RunSeconds(0.4f);
  EXPECT_EQ(wins, 0) << "the verdict waits half a second";
  RunSeconds(0.2f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(Config::currentScore, 1250);
  EXPECT_EQ(Config::winNbStar, 3);
  // Position and rotation come from the course's forceRespawn pose.
  EXPECT_EQ(Config::ForcePositionCopter, Vector3(-5, 0, -5));
  EXPECT_NEAR(Quaternion::Angle(Config::ForceRotationCopter, Quaternion::Euler(0, 90, 0)), 0, 1e-3);
  EXPECT_EQ(track->TimeLeft, left) << "the clock stopped at the finish";
}

TEST_F(TrackMainTest, ADriftRunningAtTheFinishCountsWithinTheLongerWait) {
  Launch();
  Go();
  EndDrift(900);
  // Stops one node short of the end, so the drift can be set up before the last goal is passed.
  for (size_t i = 0; i + 1 < spot.nodes.size(); ++i) DriveTo(spot.nodes[i] + Vector3(0, 0, 1));
  car->isDrifting = true;  // sliding through the last goal
  car->delayDrift = 1.2f;
  DriveTo(spot.nodes.back() + Vector3(0, 0, 1));
  ASSERT_TRUE(track->isFinished);
  car->isDrifting = false;  // the test ends the drift itself
  // A finish without a drift is judged after half a second. With one running, nothing may happen
  // for three seconds, and the verdict must have come by about 3.6.
  RunSeconds(3.0f);
  EXPECT_EQ(wins + losses, 0) << "still waiting";
  car->isDrifting = true;
  car->driftPoint = 300;
  car->DriftEnd(true);
  // 900 + 300 = 1200 points, so the points missing are 1000 - 1200 = -200. The 900 alone would
  // have lost, which shows that a drift ending between the finish and the verdict still counts.
  EXPECT_EQ(Config::currentScore, -200);
  RunSeconds(0.6f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(Config::currentScore, 1200);
  EXPECT_EQ(Config::winNbStar, 3);
}

// The stars and the panel for totals around the goal of 1000 points.
struct VerdictCase {
  // The stars are compared on a win alone; caption and percent are what the panel shows right
  // after the drift, before the lap is driven.
  int points;
  bool won;
  int stars;
  const char* caption;
  const char* percent;
};

class TrackMainVerdictTest : public TrackMainTest,
                             public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(TrackMainVerdictTest, TheVerdictAndThePanelFollowTheTotal) {
  const VerdictCase& c = GetParam();
  Launch();
  Go();
  EndDrift(static_cast<float>(c.points));
  EXPECT_EQ(drift->raceDriftPointLeft->text, c.caption);
  EXPECT_EQ(drift->textPointPercent->text, c.percent);
  DriveOneLap();
  RunSeconds(0.6f);
  EXPECT_EQ(wins, c.won ? 1 : 0);
  EXPECT_EQ(losses, c.won ? 0 : 1);
  if (c.won) {
    EXPECT_EQ(Config::winNbStar, c.stars);
    EXPECT_EQ(Config::currentScore, c.points);
  }
}

// The shown percentage is rounded but the stars are not: 1099 is 9.9% above the goal, reads "+10%"
// and still earns one star. Exactly 1000 wins, yet the panel keeps its "LEFT" caption and shows no
// percentage.
INSTANTIATE_TEST_SUITE_P(AroundTheGoal, TrackMainVerdictTest,
                         ::testing::Values(VerdictCase{999, false, 0, "DRIFTPOINT LEFT", ""},
                                           VerdictCase{1000, true, 1, "DRIFTPOINT LEFT", ""},
                                           VerdictCase{1099, true, 1, "DRIFTPOINT OK !", "+10%"},
                                           VerdictCase{1100, true, 2, "DRIFTPOINT OK !", "+10%"},
                                           VerdictCase{1199, true, 2, "DRIFTPOINT OK !", "+20%"},
                                           VerdictCase{1200, true, 3, "DRIFTPOINT OK !", "+20%"}));

// Each failure's reason, in both languages.
struct FailureTexts {
  int language;
  const char* timeUp;
  const char* damaged;
  const char* notEnough;
};

class TrackMainFailureTest : public TrackMainTest,
                             public ::testing::WithParamInterface<FailureTexts> {
 protected:
  // The language is set after the common setup and before the launch, so the texts of the whole
  // race come out in it.
  void SetUp() override {
    TrackMainTest::SetUp();
    LanguageManager::mLanguage = GetParam().language;
  }
};

TEST_P(TrackMainFailureTest, OutOfTime) {
  Launch();
  Go();
  RunSeconds(60.1f);
  // The clock stops at exactly zero even though the run goes a tenth of a second past it.
  EXPECT_EQ(track->TimeLeft, 0);
  EXPECT_EQ(Config::failedExplication, GetParam().timeUp);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(drift->textRaceTime->text, "00:00");
  Config::Step = Config::stepInGame;  // even if something put the game back in driving
  RunSeconds(1);
  EXPECT_EQ(losses, 1) << "lost once";
}

TEST_P(TrackMainFailureTest, Wrecked) {
  mission->opt3 = 1;
  Launch();
  Go();
  car->NewCarDamage();
  // Each crash costs half the health and the next one counts after two seconds, so a second crash
  // at 2.1 seconds wrecks the car.
  RunSeconds(2.1f);
  car->NewCarDamage();
  EXPECT_EQ(Config::failedExplication, GetParam().damaged);
  EXPECT_EQ(losses, 1);
}

TEST_P(TrackMainFailureTest, TooFewPointsAtTheFinish) {
  mission->star1 = 1500;
  Launch();
  Go();
  // 1500 - 266 leaves 1234 points, a four-digit number that also shows the space between the
  // thousands and the hundreds.
  EndDrift(266);
  DriveOneLap();
  RunSeconds(0.6f);
  EXPECT_EQ(Config::failedExplication, GetParam().notEnough);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(wins, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, TrackMainFailureTest,
    ::testing::Values(
        FailureTexts{LanguageManager::English, "Time is up !", "Your car is badly damaged...",
                     "Not enought Drift Points : <color=orange>1 234</color> DP left"},
        FailureTexts{LanguageManager::Chinese, TrackMain::kTimeUpZh, TrackMain::kDamagedZh,
                     "漂移分数不足，还差 <color=orange>1 234</color> "}));

TEST_F(TrackMainTest, CrashesCostHalfTheHealthAtMostOnceEveryTwoSeconds) {
  mission->opt3 = 1;
  Launch();
  EXPECT_TRUE(track->CarDamage);
  EXPECT_TRUE(drift->carDamage->activeSelf());
  EXPECT_EQ(car->CarDamage, 1);
  // A crash before driving costs nothing and does not start the two-second pause either, since the
  // crash right after Go() counts.
  car->NewCarDamage();
  EXPECT_EQ(car->CarDamage, 1) << "no damage before the race runs";
  Go();
  car->NewCarDamage();
  RunSeconds(1);
  // One second after the counted crash this one falls within the pause, so the health stays at
  // 0.5.
  car->NewCarDamage();
  EXPECT_FLOAT_EQ(car->CarDamage, 0.5f);
  EXPECT_FLOAT_EQ(drift->imgDamageFill->fillAmount, 0.5f);
  EXPECT_FALSE(track->CrashedSmokes->activeSelf());
  RunSeconds(1.1f);
  // The car is moved away from the origin first, so the smoke's position proves that it was placed
  // where the car stood at the crash.
  carTransform->setPosition({3, 0, 10});
  car->NewCarDamage();
  EXPECT_FLOAT_EQ(car->CarDamage, 0);
  EXPECT_TRUE(track->CrashedSmokes->activeSelf());
  EXPECT_EQ(track->CrashedSmokes->transform().position(), Vector3(3, 0, 10)) << "at the wreck";
  EXPECT_TRUE(track->isFinished);
  EXPECT_EQ(losses, 1);
}

TEST_F(TrackMainTest, WithoutDamageCrashesCostNothing) {
  Launch();
  Go();
  // Three crashes, each more than two seconds after the last, would be enough to wreck a car that
  // takes damage.
  for (int i = 0; i < 3; ++i) {
    car->NewCarDamage();
    RunSeconds(2.1f);
  }
  EXPECT_FALSE(car->GetCarDamageFunc.HasSubscribers());
  EXPECT_EQ(losses, 0);
  EXPECT_FALSE(track->isFinished);
}

TEST_F(TrackMainTest, ADriftEndingAfterTheVerdictChangesNothing) {
  Launch();
  Go();
  EndDrift(1100);
  DriveOneLap();
  RunSeconds(0.6f);
  ASSERT_EQ(wins, 1);
  ASSERT_EQ(Config::currentScore, 1100);
  const std::string shown = drift->textPointTotalRace->text;
  // If these points still counted, the total would become 1600.
  EndDrift(500);
  EXPECT_EQ(Config::currentScore, 1100);
  // The second score is the percentage above the goal: 1100 against 1000 gives 10.
  EXPECT_EQ(Config::currentScore2, 10);
  EXPECT_EQ(drift->textPointTotalRace->text, shown);
}

TEST_F(TrackMainTest, ADriftEndingAfterALossChangesNothing) {
  Launch();
  Go();
  RunSeconds(60.1f);
  ASSERT_EQ(losses, 1);
  EndDrift(1500);
  // No drift ended before the loss, so all 1000 points are still missing; counting the late 1500
  // would have made this -500.
  EXPECT_EQ(Config::currentScore, 1000);
  EXPECT_EQ(drift->textPointTotalRace->text, "1000");
}

TEST_F(TrackMainTest, DrivingAgainstTheCourseRaisesTheSignAndPutsTheCarBack) {
  Launch();
  Go();
  // Ten units short of node 1 and facing away from it, so the car is on the course but points
  // against it.
  carTransform->setPosition({0, 0, 10});
  carTransform->setRotation(Quaternion::Euler(0, 180, 0));
  // The two checks, at 1.4 and 1.6 seconds, bracket the moment when the wrong-way sign comes up.
  RunSeconds(1.4f);
  EXPECT_FALSE(car->isWrongWay);
  RunSeconds(0.2f);
  EXPECT_TRUE(car->isWrongWay);
  EXPECT_TRUE(drift->imgWrongWay->activeSelf());
  EXPECT_EQ(track->goalNode->name(), "1") << "no goal passed the wrong way";
  // About three seconds after the sign the car is put back: facing node 1 again and raised to a
  // height of 1 from the 0 it was placed at.
  RunSeconds(3.1f);
  EXPECT_FALSE(car->isWrongWay);
  EXPECT_NEAR(Quaternion::Angle(carTransform->rotation(), Quaternion::identity()), 0, 0.5f)
      << "turned towards node 1";
  EXPECT_NEAR(carTransform->position().y, 1, 1e-4);
}

TEST_F(TrackMainTest, TheWrongWayCountdownStopsWhenTheMissionIsLost) {
  // One second of race time is less than the roughly 1.5 seconds before the sign comes up, so the
  // loss falls in the middle of the countdown.
  mission->opt2 = 1;
  Launch();
  Go();
  carTransform->setPosition({0, 0, 10});
  carTransform->setRotation(Quaternion::Euler(0, 180, 0));
  RunSeconds(1.1f);  // counting down when the time runs out
  ASSERT_EQ(losses, 1);
  EXPECT_EQ(car->timeWrongWay, 0);
  // Long enough for the sign and the turn back to have happened, had the countdown gone on after
  // the loss.
  RunSeconds(5);
  EXPECT_FALSE(car->isWrongWay);
  EXPECT_FALSE(drift->imgWrongWay->activeSelf());
  EXPECT_NEAR(Quaternion::Angle(carTransform->rotation(), Quaternion::Euler(0, 180, 0)), 0, 1e-3)
      << "the lost car is not turned back onto the course";
  EXPECT_EQ(carTransform->position(), Vector3(0, 0, 10));
}

TEST_F(TrackMainTest, TheArrowTurnsTowardsTheNodeTwoAhead) {
  // From the origin, node 3 lies at (40, 40), which is 45 degrees to the right.
  spot.nodes = {{0, 0, 20}, {0, 0, 40}, {40, 0, 40}};
  Launch();
  Go();
  ASSERT_EQ(track->goalRadar->name(), "3");
  RunSeconds(3);
  // Euler angles can come back as 330 instead of -30, so DeltaAngle brings them to a signed turn.
  // The arrow must have moved clearly towards the node without turning past its 45 degrees.
  const float angle = drift->myRadar->transform().localEulerAngles().z;
  EXPECT_LT(Mathf::DeltaAngle(0, angle), -5) << "the goal lies to the right: clockwise";
  EXPECT_GT(Mathf::DeltaAngle(0, angle), -45);
}

TEST_F(TrackMainTest, RemovingTheContentEndsTheRaceMode) {
  // With damage on, the controller listens to the car's crashes as well as its drift points, so
  // the checks below cover the release of both.
  mission->opt3 = 1;
  Launch();
  Go();
  // A total other than zero makes the reset visible.
  car->driftPointTotal = 300;
  Object::Destroy(content);
  // The frame lets the removal take place before the checks.
  engine.RunFrame(kFrame);
  EXPECT_FALSE(car->GetCarDamageFunc.HasSubscribers());
  EXPECT_FALSE(car->GetDriftPointFunc.HasSubscribers());
  EXPECT_EQ(car->driftPointTotal, 0);
  EXPECT_TRUE(drift->FreeFlight->activeSelf());
  EXPECT_FALSE(drift->Race->activeSelf());
}

}  // namespace
}  // namespace vantrel
