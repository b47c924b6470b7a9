// The free ride's pursuit: the offer and its answers, the catch within
// 8 m for 3 s, the escapes, the one payment, the cooldown of free-ride
// driving, the call-off by a mission, and the suspect's sleep until the
// player is near.
#include "missions/pursuit.h"

#include <gtest/gtest.h>

#include "ai/ai_checks.h"
#include "ai/ai_main.h"
#include "ai/control_ai.h"
#include "content/pursuit_layer.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A stand-in suspect: a body without gravity that keeps the velocity it is
// given, so the test moves it where it wants.
GameObject* MakeTestSuspect() {
  GameObject* go = GameObject::Create("TestSuspect");
  auto* body = go->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setFreezeRotation(true);
  go->AddComponent<SphereCollider>();
  return go;
}

class PursuitTest : public EngineFixture {
 protected:
  void SetUp() override {
    Resources::RegisterPrefab("test/Suspect", MakeTestSuspect);
    RegisterPursuitContent();
    Config::Step = Config::stepInGame;
    Config::MissionStep = Config::mstepNone;
    player = &GameObject::Create("Player")->transform();
    control = GameObject::Create("ControlAI")->AddComponent<ControlAI>();
    // A route of three groups along +Z, 300 m from the player.
    AIChecks* last = Group({0, 0, 700}, nullptr);
    AIChecks* mid = Group({0, 0, 500}, last);
    first = Group({0, 0, 300}, mid);
    pursuit = GameObject::Create(Pursuit::kObjectName)->AddComponent<Pursuit>();
    pursuit->suspectResource = "test/Suspect";
    pursuit->controlAI = control;
    pursuit->routes.push_back({"Test", first});
    pursuit->autoOffer = false;
    RunFrames(1);
    coinsBefore = BrawnManager::instance().Coins();
  }
  AIChecks* Group(Vector3 at, AIChecks* next) {
    GameObject* go = GameObject::Create("Check");
    go->transform().setPosition(at);
    GameObject::Create("Point", &go->transform());
    auto* group = go->AddComponent<AIChecks>();
    group->Collect();
    group->nextId = next;
    return group;
  }
  void StartChase() {
    ASSERT_EQ(pursuit->Offer(), "");
    ASSERT_EQ(pursuit->Accept(), "");
    ASSERT_NE(pursuit->suspect(), nullptr);
  }
  // Puts the player `gap` metres behind the suspect.
  void PlayerBehind(float gap) {
    player->setPosition(pursuit->suspect()->transform().position() - Vector3(0, 0, gap));
  }
  // Keeps the player `gap` metres behind the suspect, which drives on at
  // 5 m/s, for `seconds`.
  void Follow(float gap, float seconds) {
    pursuit->suspect()->GetComponent<Rigidbody>()->setVelocity({0, 0, 5});
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      if (pursuit->suspect()) PlayerBehind(gap);
      RunFrames(1);
    }
  }
  int Paid() const { return BrawnManager::instance().Coins() - coinsBefore; }

  Transform* player = nullptr;
  ControlAI* control = nullptr;
  AIChecks* first = nullptr;
  Pursuit* pursuit = nullptr;
  int coinsBefore = 0;
};

TEST_F(PursuitTest, AnUnansweredOfferIsDeclinedAfterTenSeconds) {
  ASSERT_EQ(pursuit->Offer(), "");
  EXPECT_EQ(pursuit->state(), Pursuit::State::Offered);
  EXPECT_EQ(pursuit->routeName(), "Test");
  RunSeconds(9.9f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Offered);
  RunSeconds(0.2f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Declined);
  EXPECT_TRUE(pursuit->autoDeclined());
  EXPECT_EQ(pursuit->suspect(), nullptr);
  RunSeconds(pursuit->resultSeconds);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Idle);
  // No pursuit started, so another may be offered at once.
  EXPECT_EQ(pursuit->Offer(), "");
  pursuit->Decline();
  EXPECT_FALSE(pursuit->autoDeclined());
  EXPECT_EQ(Paid(), 0);
}

TEST_F(PursuitTest, TheSuspectSleepsUntilThePlayerIsNearAndIsNoTrafficCar) {
  StartChase();
  GameObject* suspect = pursuit->suspect();
  EXPECT_NE(suspect->tag(), "TrafficCar");
  AIMain* ai = suspect->GetComponent<AIMain>();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->myChase.get(), pursuit);
  EXPECT_EQ(ai->firstCheck.get(), first);
  ASSERT_NE(pursuit->helicopter(), nullptr);
  RunFrames(2);
  EXPECT_FALSE(suspect->activeSelf());  // 300 m off, beyond 250 m
  player->setPosition({100, 0, 160});   // 100 + 140 = 240 by the streets
  RunFrames(2);
  EXPECT_TRUE(suspect->activeSelf());
  // Behind the player, but under chase: never removed for it.
  player->setPosition({0, 0, 320});
  RunSeconds(6);
  EXPECT_NE(pursuit->suspect(), nullptr);
  EXPECT_FALSE(control->removalScheduled(ai));
}

// 3 s within 8 m in one stretch catch; leaving the 8 m starts over. The
// catch pays 300 coins once.
TEST_F(PursuitTest, StayingWithinEightMetresForThreeSecondsCatchesAndPaysOnce) {
  StartChase();
  Follow(7, 2.5f);
  EXPECT_GT(pursuit->nearTime(), 2.4f);
  Follow(9, 1.0f / 60);
  EXPECT_EQ(pursuit->nearTime(), 0);
  Follow(7.5f, 2.9f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Chasing);
  Follow(7.5f, 0.2f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Caught);
  EXPECT_EQ(Paid(), 300);
  EXPECT_EQ(pursuit->coinsPaid(), 300);
  // Still beside it, and the suspect knocked out on top: no second pay.
  pursuit->isOUT(true);
  pursuit->finishOK();
  RunSeconds(2);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Caught);
  RunSeconds(pursuit->resultSeconds);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Idle);
  EXPECT_EQ(pursuit->suspect(), nullptr);
  EXPECT_EQ(pursuit->helicopter(), nullptr);
  EXPECT_EQ(Paid(), 300);
}

// Rammed to a stop (knocked out with the player close) is a catch; a
// suspect that stalls on its own far from the player still has to be
// caught.
TEST_F(PursuitTest, AKnockOutCatchesOnlyWithThePlayerClose) {
  StartChase();
  PlayerBehind(100);
  pursuit->isOUT(true);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Chasing);
  PlayerBehind(4);
  pursuit->isOUT(true);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Caught);
  EXPECT_EQ(Paid(), 300);
}

TEST_F(PursuitTest, TheSuspectEscapesAtTheRouteEndOrAfterTwoMinutes) {
  StartChase();
  pursuit->finishOK();
  EXPECT_EQ(pursuit->state(), Pursuit::State::Escaped);
  RunSeconds(pursuit->resultSeconds + 0.1f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Idle);

  pursuit->cooldownSeconds = 0;
  StartChase();
  PlayerBehind(50);
  RunSeconds(119.9f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Chasing);
  EXPECT_NEAR(pursuit->timeLeft(), 0.1f, 0.05f);
  RunSeconds(0.2f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Escaped);
  EXPECT_EQ(Paid(), 0);
}

// One start per 180 s of free-ride driving: time waiting for the first
// throttle or in a pause does not count.
TEST_F(PursuitTest, AtMostOneStartPerThreeMinutesOfFreeRide) {
  StartChase();
  pursuit->finishOK();
  RunSeconds(100);
  Config::Step = Config::stepPause;
  RunSeconds(100);
  Config::Step = Config::stepInGame;
  EXPECT_NE(pursuit->Offer(), "");
  EXPECT_NEAR(pursuit->startsIn(), 80, 0.1f);
  RunSeconds(80.1f);
  EXPECT_EQ(pursuit->Offer(), "");
}

TEST_F(PursuitTest, PreparingAMissionCallsThePursuitOff) {
  StartChase();
  Ref<GameObject> suspect(pursuit->suspect()), heli(pursuit->helicopter());
  Config::MissionStep = Config::mstepLoading;
  RunFrames(2);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Idle);
  EXPECT_FALSE(suspect);
  EXPECT_FALSE(heli);
  EXPECT_NE(pursuit->Offer(), "");  // not outside free ride
  EXPECT_EQ(Paid(), 0);
}

TEST_F(PursuitTest, OffersItselfAfterSomeDrivingAndEveryCooldownAfter) {
  pursuit->autoOffer = true;
  RunSeconds(pursuit->firstOfferAfter - 1);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Idle);
  RunSeconds(1.1f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Offered);
  pursuit->Decline();
  RunSeconds(pursuit->cooldownSeconds - 1);
  EXPECT_NE(pursuit->state(), Pursuit::State::Offered);
  RunSeconds(1.1f);
  EXPECT_EQ(pursuit->state(), Pursuit::State::Offered);
}

TEST_F(PursuitTest, NoRouteOrNoSuspectCarIsAMessage) {
  EXPECT_EQ(pursuit->Offer("Nowhere"), "no pursuit route Nowhere");
  pursuit->suspectResource = "test/Missing";
  ASSERT_EQ(pursuit->Offer(), "");
  EXPECT_EQ(pursuit->Accept(), "no suspect car resource test/Missing");
  EXPECT_EQ(pursuit->state(), Pursuit::State::Idle);
  EXPECT_EQ(pursuit->Accept(), "no pursuit is offered");
}

}  // namespace
}  // namespace vantrel
