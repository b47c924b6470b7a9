// AI opponents: waypoint groups and their goal choice, the opponent's
// progress along a chain (end, stalls, loops, laps, knock-outs) and the
// wake-up manager's distances and removals.
#include "ai/ai_main.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ai/ai_checks.h"
#include "ai/ai_move_to_point.h"
#include "ai/chase_controller.h"
#include "ai/control_ai.h"
#include "platform/physics/physics.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A group at `at` with children at the given offsets.
AIChecks* Group(Vector3 at, const std::vector<Vector3>& children, AIChecks* next = nullptr) {
  GameObject* go = GameObject::Create("Check");
  go->transform().setPosition(at);
  for (Vector3 c : children)
    GameObject::Create("Point", &go->transform())->transform().setLocalPosition(c);
  auto* group = go->AddComponent<AIChecks>();
  group->Collect();
  group->nextId = next;
  return group;
}

class AIChecksTest : public EngineFixture {};

TEST_F(AIChecksTest, AGroupWithoutPointsGivesTheOrigin) {
  AIChecks* empty = Group({50, 0, 50}, {});
  for (int mode : {0, 1, 2}) EXPECT_EQ(empty->getGoal(mode, {3, 0, 3}), Vector3::zero());
}

TEST_F(AIChecksTest, AGroupWithOnePointAlwaysGivesIt) {
  AIChecks* last = Group({0, 0, 0}, {});
  AIChecks* one = Group({10, 0, 10}, {{1, 0, 2}}, last);
  for (int mode : {0, 1, 2}) EXPECT_EQ(one->getGoal(mode, {500, 0, 500}), Vector3(11, 0, 12));
}

// Mode 1 takes the point nearest by horizontal distance (a point straight
// above counts as distance 0), the earlier point on a tie.
TEST_F(AIChecksTest, ModeOneTakesTheNearestPointByHorizontalDistance) {
  AIChecks* last = Group({0, 0, 0}, {});
  AIChecks* group = Group({0, 0, 0}, {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {3, 40, 3}}, last);
  const struct {
    Vector3 from, expected;
  } cases[] = {
      {{9, 0, 1}, {10, 0, 0}},    {{1, 0, 30}, {0, 0, 10}},
      {{3, -20, 3}, {3, 40, 3}},   // straight below the raised point
      {{5, 0, 5}, {3, 40, 3}},     // nearer in plan than (10,0,0) or (0,0,10)
      {{-10, 0, 10}, {0, 0, 10}},  // equal to (0,0,10) and (-10,0,0): the earlier
  };
  for (const auto& c : cases) EXPECT_EQ(group->getGoal(1, c.from), c.expected);
}

// The last group, and mode 0, pick at random among the points (never the
// group's own place).
TEST_F(AIChecksTest, TheLastGroupPicksAtRandomAmongItsPoints) {
  AIChecks* last = Group({0, 0, 0}, {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}});
  std::set<float> seen;
  for (int i = 0; i < 60; ++i) {
    const Vector3 g = last->getGoal(1, {10, 0, 0});
    EXPECT_NE(g, Vector3::zero());
    seen.insert(g.x * 100 + g.z);
  }
  EXPECT_EQ(seen.size(), 3u);
}

// Records what the opponent reports.
class RecordingChase : public ChaseController {
 public:
  void finishOK() override { ++finished; }
  void isOUT(bool out) override { outs += out ? 1 : 0; }
  int finished = 0, outs = 0;
};

class AIMainTest : public EngineFixture {
 protected:
  void SetUp() override {
    Config::Step = Config::stepInGame;
    chase = GameObject::Create("Pursuit")->AddComponent<RecordingChase>();
  }
  // An opponent at `at` facing +Z, on a body without gravity that keeps the
  // velocity it is given.
  AIMain* Opponent(Vector3 at, AIChecks* first) {
    GameObject* go = GameObject::Create("Suspect");
    go->transform().setPosition(at);
    body = go->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setFreezeRotation(true);
    go->AddComponent<SphereCollider>();
    go->AddComponent<AIMoveToPoint>();
    AIMain* ai = go->AddComponent<AIMain>();
    ai->firstCheck = first;
    ai->myChase = chase;
    return ai;
  }
  void Drive(float speed, float seconds) {
    body->setVelocity({0, 0, speed});
    RunSeconds(seconds);
  }

  RecordingChase* chase = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(AIMainTest, ReachingTheLastGroupFinishesAndReportsOnce) {
  AIChecks* end = Group({0, 0, 60}, {{0, 0, 0}});
  AIChecks* mid = Group({0, 0, 30}, {{0, 0, 0}}, end);
  end->minDistanceOK = mid->minDistanceOK = 5;
  AIMain* ai = Opponent({0, 0, 0}, mid);
  Drive(10, 0.1f);
  EXPECT_EQ(ai->currentCheck.get(), mid);
  EXPECT_EQ(ai->vGoal, Vector3(0, 0, 30));
  Drive(10, 2.7f);  // past 25 m
  EXPECT_EQ(ai->currentCheck.get(), end);
  EXPECT_FALSE(ai->isFinnish);
  Drive(10, 3);
  EXPECT_TRUE(ai->isFinnish);
  EXPECT_FALSE(ai->inOUT);
  RunSeconds(1);
  EXPECT_EQ(chase->finished, 1);
  EXPECT_EQ(chase->outs, 0);
}

// 4 s below 1 m/s in all, in pieces, knock the opponent out; reversing
// counts as stopped.
TEST_F(AIMainTest, FourSecondsStoppedInAllKnockOut) {
  AIChecks* end = Group({0, 0, 5000}, {{0, 0, 0}});
  AIMain* ai = Opponent({0, 0, 0}, end);
  Drive(0.5f, 1.5f);
  Drive(6, 2);
  Drive(-3, 1.5f);
  Drive(6, 2);
  EXPECT_FALSE(ai->isFinnish);
  EXPECT_NEAR(ai->countArreter, 3, 0.05f);
  Drive(0, 0.9f);
  EXPECT_FALSE(ai->isFinnish);
  Drive(0, 0.2f);
  EXPECT_TRUE(ai->isFinnish);
  EXPECT_TRUE(ai->inOUT);
  EXPECT_EQ(chase->outs, 1);
  EXPECT_EQ(chase->finished, 0);
}

// Outside the driving steps an opponent that waits for the player does
// nothing; a kinematic body is released once it runs.
TEST_F(AIMainTest, WaitsOutsideTheDrivingStepsAndReleasesItsBodyOnce) {
  AIChecks* end = Group({0, 0, 5000}, {{0, 0, 0}});
  AIMain* ai = Opponent({0, 0, 0}, end);
  body->setIsKinematic(true);
  Config::Step = Config::stepInGameButNotReady;
  RunSeconds(5);
  EXPECT_EQ(ai->countArreter, 0);
  EXPECT_TRUE(body->isKinematic());
  Config::Step = Config::stepInGame;
  RunFrames(1);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(ai->onceKinematic);
  body->setIsKinematic(true);
  RunFrames(1);
  EXPECT_TRUE(body->isKinematic());
}

// A chain that loops back on itself, with every group within reach,
// advances one group a frame: it neither holds the frame nor ends.
TEST_F(AIMainTest, ALoopingChainAdvancesOneGroupAFrame) {
  AIChecks* a = Group({0, 0, 0}, {{0, 0, 1}});
  AIChecks* b = Group({0, 0, 0}, {{1, 0, 0}}, a);
  AIChecks* empty = Group({0, 0, 0}, {}, b);  // goal at the origin, also in reach
  a->nextId = empty;
  AIMain* ai = Opponent({0, 0, 0}, a);
  body->setVelocity({0, 0, 0.01f});
  std::vector<const AIChecks*> visited;
  for (int i = 0; i < 7; ++i) {
    engine.RunFrame(kFrame);
    visited.push_back(ai->currentCheck.get());
  }
  const std::vector<const AIChecks*> expected = {empty, b, a, empty, b, a, empty};
  EXPECT_EQ(visited, expected);
  EXPECT_FALSE(ai->isFinnish);
  EXPECT_EQ(chase->finished, 0);
}

// Outside a mission passes are only counted; an opponent of a catalogued
// mission with opt1 laps reaches its goal on pass opt1 + 1.
TEST_F(AIMainTest, PassesCountAndTheLapGoalNeedsAMission) {
  AIChecks* end = Group({0, 0, 5000}, {{0, 0, 0}});
  AIMain* free = Opponent({0, 0, 0}, end);
  RunFrames(1);
  for (int i = 0; i < 5; ++i) free->passGoal();
  EXPECT_EQ(free->nbTour, 4);
  EXPECT_FALSE(free->isGoal);

  auto mission = std::make_shared<OneMission>();
  mission->Type = Config::typeRace;
  mission->opt1 = 2;
  Config::currentMISSION = mission;
  Config::MissionStep = Config::mstepInGame;
  AIMain* racer = Opponent({30, 0, 0}, end);
  racer->myChase = nullptr;
  RunFrames(1);
  racer->passGoal();
  racer->passGoal();
  EXPECT_FALSE(racer->isGoal);
  racer->passGoal();
  EXPECT_TRUE(racer->isGoal);
}

// A chase mission with no controller on "Mission", and a missing mission,
// leave the opponent without one: it still runs and reports to nobody.
TEST_F(AIMainTest, NoMissionAndNoControllerReportToNobody) {
  AIChecks* end = Group({0, 0, 10}, {{0, 0, 0}});
  Config::currentMISSION = nullptr;
  AIMain* ai = Opponent({0, 0, 0}, end);
  ai->myChase = nullptr;
  Drive(10, 1);
  EXPECT_TRUE(ai->isFinnish);
  EXPECT_EQ(chase->finished, 0);
}

TEST_F(AIMainTest, WaterOrAnExplosiveTriggerKnocksOut) {
  AIChecks* end = Group({0, 0, 5000}, {{0, 0, 0}});
  const struct {
    int layer;
    bool canExplose;
    int step;
    bool out;
  } cases[] = {{4, false, Config::stepInGame, true},
               {11, true, Config::stepInGameButNotReady, true},
               {11, false, Config::stepInGame, false},
               {4, false, Config::stepPause, false},
               {0, true, Config::stepInGame, false}};
  for (const auto& c : cases) {
    AIMain* ai = Opponent({0, 0, 0}, end);
    ai->canExplose = c.canExplose;
    RunFrames(1);
    // Far from the opponent: only the call below counts, not an overlap.
    GameObject* volume = GameObject::Create("Volume");
    volume->transform().setPosition({500, 0, 0});
    volume->setLayer(c.layer);
    auto* box = volume->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    Config::Step = c.step;
    ai->OnTriggerEnter(*box);
    Config::Step = Config::stepInGame;
    EXPECT_EQ(ai->inOUT, c.out) << "layer " << c.layer;
  }
}

class ControlAITest : public AIMainTest {
 protected:
  void SetUp() override {
    AIMainTest::SetUp();
    GameObject* p = GameObject::Create("Player");
    player = &p->transform();
    control = GameObject::Create("ControlAI")->AddComponent<ControlAI>();
  }
  Transform* player = nullptr;
  ControlAI* control = nullptr;
};

// Wake-up goes by |dx| + |dz|: an opponent 50 m away in a straight line
// but 70 m by the streets stays asleep inside a 60 m wake-up distance.
TEST_F(ControlAITest, WakesByManhattanDistance) {
  AIChecks* end = Group({0, 0, 5000}, {{0, 0, 0}});
  const struct {
    Vector3 at;
    float wake;
    bool awake;
  } cases[] = {{{30, 0, 40}, 60, false},
               {{40, 0, -30}, 71, true},
               {{-30, 0, -40}, 70, false},
               {{0, 80, 50}, 51, true}};
  std::vector<AIMain*> ais;
  for (const auto& c : cases) {
    AIMain* ai = Opponent(c.at, end);
    ai->waitBeginDist = c.wake;
    control->allAI.emplace_back(ai);
    ais.push_back(ai);
  }
  RunFrames(3);
  for (size_t i = 0; i < ais.size(); ++i)
    EXPECT_EQ(ais[i]->gameObject().activeSelf(), cases[i].awake) << "case " << i;
}

// An awake opponent more than 120 degrees off the player's heading is
// removed 5 s later; one under chase is not; one added later sleeps.
TEST_F(ControlAITest, RemovesOpponentsLeftBehindFiveSecondsLater) {
  AIChecks* end = Group({0, 0, 5000}, {{0, 0, 0}});
  AIMain* behind = Opponent({10, 0, -40}, end);  // about 166 degrees
  AIMain* side = Opponent({-50, 0, -25}, end);   // about 117 degrees
  AIMain* chased = Opponent({0, 0, -50}, end);
  for (AIMain* ai : {behind, side, chased}) {
    ai->waitBeginDist = 500;
    control->allAI.emplace_back(ai);
    // Rolling backwards away from the player keeps them from stalling out.
  }
  control->Exempt(chased);
  RunFrames(3);
  for (AIMain* ai : {behind, side, chased}) {
    ASSERT_TRUE(ai->gameObject().activeSelf());
    ai->GetComponent<Rigidbody>()->setVelocity({0, 0, 0});
    ai->WaitPlayerStart = false;
  }
  Ref<AIMain> behindRef(behind), sideRef(side), chasedRef(chased);
  RunSeconds(4.9f);
  EXPECT_TRUE(behindRef);
  EXPECT_TRUE(control->removalScheduled(behind));
  RunSeconds(0.3f);
  EXPECT_FALSE(behindRef);
  EXPECT_TRUE(sideRef);
  EXPECT_TRUE(chasedRef);
  EXPECT_GT(chasedRef->AnglePlayer, 120);

  AIMain* late = Opponent({0, 0, 900}, end);
  late->waitBeginDist = 100;
  control->Add(late);
  EXPECT_FALSE(late->gameObject().activeSelf());
}

}  // namespace
}  // namespace vantrel
