// Scheduled calls and routines: timing on scaled and real time, cancelling,
// nesting, and what happens to them when their owner goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Gives the tests a concrete component to own calls and routines; it adds no behaviour, so what
// they observe comes from the scheduler.
class Host : public Component {};

class ScheduleTest : public EngineFixture {
 protected:
  // The base fixture is constructed before this member, so its engine is already there when the
  // object is created.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> seen;

  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
};

TEST_F(ScheduleTest, InvokeRunsOnScaledTimeAndCanBeCancelledByName) {
  host->Invoke(
      "a", [&] { seen.push_back("a"); }, 0.25f);
  host->Invoke(
      "b", [&] { seen.push_back("b"); }, 0.25f);
  host->CancelInvoke("b");
  EXPECT_TRUE(host->IsInvoking("a"));
  EXPECT_FALSE(host->IsInvoking("b"));
  // Two frames reach 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and runs the call.
  Frames(2);
  EXPECT_TRUE(seen.empty());
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(host->IsInvoking());

  // Paused time holds scheduled calls back.
  Time::setTimeScale(0);
  host->Invoke(
      "c", [&] { seen.push_back("c"); }, 0.1f);
  Frames(10);
  EXPECT_EQ(seen.size(), 1u);
  Time::setTimeScale(1);
  Frames(2);
  EXPECT_EQ(seen.back(), "c");
}

TEST_F(ScheduleTest, InvokeRepeatingRepeatsUntilCancelled) {
  int count = 0;
  host->InvokeRepeating(
      "tick", [&] { ++count; }, 0.0f, 0.2f);
  // Calls fall due at 0, 0.2, 0.4, 0.6, 0.8 and 1.0 s. That makes six, or five when rounding
  // pushes the last one past the tenth frame.
  Frames(10);  // 1 s
  EXPECT_GE(count, 5);
  EXPECT_LE(count, 6);
  host->CancelInvoke();
  const int before = count;
  Frames(5);
  EXPECT_EQ(count, before);
}

// The coroutine keeps the reference, not a copy, across its waits, so the vector must outlive the
// routine.
Routine Waits(std::vector<std::string>& seen) {
  seen.push_back("begin");
  co_await WaitForSeconds{0.3f};
  seen.push_back("scaled");
  co_await WaitForSecondsRealtime{0.3f};
  seen.push_back("real");
  co_await NextFrame{};
  seen.push_back("frame");
}

TEST_F(ScheduleTest, RoutineRunsToItsFirstWaitAtOnceThenFollowsItsWaits) {
  host->StartCoroutine(Waits(seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));
  Frames(2);
  EXPECT_EQ(seen.size(), 1u);
  Frames(1);
  EXPECT_EQ(seen.back(), "scaled");
  // Real-time waits go on while the game is paused.
  Time::setTimeScale(0);
  // Scaled time stands still here, so only the unscaled 0.1 s of each frame can end the 0.3 s
  // wait.
  Frames(3);
  EXPECT_EQ(seen.back(), "real");
  Frames(1);
  EXPECT_EQ(seen.back(), "frame");
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

Routine Child(std::vector<std::string>& seen) {
  seen.push_back("child");
  co_await NextFrame{};
  seen.push_back("child done");
}

Routine Parent(std::vector<std::string>& seen) {
  co_await Child(seen);
  seen.push_back("parent after child");
  bool flag = false;
  // The condition turns true on its first evaluation. Because "until" is still missing after the
  // first frame, the await must suspend before it checks, not test the condition on the spot.
  co_await WaitUntil{[&] { return flag = !flag; }};
  seen.push_back("until");
}

TEST_F(ScheduleTest, AwaitingARoutineRunsItToItsEnd) {
  host->StartCoroutine(Parent(seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"child"}));
  // One frame ends the child's wait and also carries the parent on to its next wait.
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"child", "child done", "parent after child"}));
  Frames(1);
  EXPECT_EQ(seen.back(), "until");
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(ScheduleTest, RoutinesStopWithTheirObjectAndCallsGoWithTheirOwner) {
  int ticks = 0;
  const uint64_t id = host->StartCoroutine(Forever(ticks));
  EXPECT_NE(id, 0u);
  Frames(3);
  // One tick comes from the start itself and three from the frames.
  EXPECT_EQ(ticks, 4);

  host->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 4) << "switching the object off stops its routines";
  EXPECT_EQ(host->StartCoroutine(Forever(ticks)), 0u) << "an inactive object starts none";

  host->gameObject().SetActive(true);
  // The refused routine never ran its first step, so this start takes ticks from 4 to 5 and the
  // frame of the destroy to 6.
  host->StartCoroutine(Forever(ticks));
  host->Invoke(
      "late", [&] { seen.push_back("late"); }, 0.5f);
  Object::Destroy(&host->gameObject());
  Frames(10);
  EXPECT_EQ(ticks, 6) << "one resume in the frame of the destroy, then nothing";
  EXPECT_TRUE(seen.empty()) << "a destroyed owner's calls are dropped";
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(ScheduleTest, DelayedDestroyCountsScaledTime) {
  GameObject* temp = GameObject::Create("temp");
  // The Ref compares equal to null once the object is destroyed; the raw pointer could not be
  // tested then.
  Ref<GameObject> ref(temp);
  Object::Destroy(temp, 0.5f);
  Frames(4);
  EXPECT_NE(ref, nullptr);
  Frames(2);
  EXPECT_EQ(ref, nullptr);
}

}  // namespace
}  // namespace vantrel
