// Background scene loads: held activation, and loads that are forgotten or
// superseded leave no scene of theirs behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class BackgroundLoadTest : public EngineFixture {
 protected:
  // Each scene creates one object with its own name, so finding that object tells whether the
  // scene was really built, independently of the active scene's name.
  void SetUp() override {
    SceneRegistry::Register("bg/home", [] { GameObject::Create("home-object"); });
    SceneRegistry::Register("bg/play", [] { GameObject::Create("play-object"); });
    SceneRegistry::Register("bg/other", [] { GameObject::Create("other-object"); });
    ASSERT_TRUE(engine.LoadSceneNow("bg/home"));
  }
  // The hold is set before another frame runs, so the load has no chance to activate first. The
  // returned pointer is the test's own share in the operation; dropping it is how the tests forget
  // a load.
  std::shared_ptr<AsyncOperation> StartHeld() {
    auto op = SceneManager::LoadSceneAsync("bg/play");
    op->allowSceneActivation = false;
    return op;
  }
  bool PlaySceneExists() const { return GameObject::Find("play-object") != nullptr; }
};

TEST_F(BackgroundLoadTest, HeldLoadStaysBelowOneButPastReadyUntilActivated) {
  auto op = StartHeld();
  float last = 0;
  // Ten seconds' worth of frames at 60 a second would be ample to finish, so staying below 1 shows
  // the hold at work and not a slow load. Progress may stand still but must not go back.
  for (int i = 0; i < 600; ++i) {
    engine.RunFrame(kFrame);
    EXPECT_GE(op->progress(), last) << "frame " << i;
    EXPECT_LT(op->progress(), 1.0f) << "frame " << i;
    last = op->progress();
  }
  EXPECT_GT(op->progress(), 0.8f) << "a menu waiting for 0.8 must be able to go on";
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "bg/home");
  EXPECT_FALSE(PlaySceneExists());

  op->allowSceneActivation = true;
  // One frame is enough once activation is allowed: the scene change and the done flag arrive
  // together.
  engine.RunFrame(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->isCancelled());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::activeSceneName(), "bg/play");
  EXPECT_TRUE(PlaySceneExists());
}

TEST_F(BackgroundLoadTest, AllowedThenForgottenStillActivates) {
  auto op = StartHeld();
  RunFrames(5);
  op->allowSceneActivation = true;
  // The weak pointer does not keep the operation alive, so after the reset it shows whether the
  // engine still holds it. Activation is allowed before the reset, which is what separates this
  // case from the held one below.
  std::weak_ptr<AsyncOperation> watch = op;
  op.reset();
  engine.RunFrame(kFrame);
  EXPECT_EQ(SceneManager::activeSceneName(), "bg/play");
  EXPECT_TRUE(watch.expired()) << "the engine lets go of a finished load";
}

TEST_F(BackgroundLoadTest, HeldThenForgottenNeverActivates) {
  auto op = StartHeld();
  RunFrames(5);
  std::weak_ptr<AsyncOperation> watch = op;
  op.reset();
  // Nobody can allow activation any more once the last outside pointer is gone, so the engine has
  // to drop the load itself; waiting 300 frames also shows that the scene does not turn up late.
  RunFrames(300);
  EXPECT_EQ(SceneManager::activeSceneName(), "bg/home");
  EXPECT_FALSE(PlaySceneExists());
  EXPECT_TRUE(watch.expired()) << "a forgotten load is not kept for ever";
}

// A direct load comes first: in the same frame as the activation, or before
// activation with the load still held and let go later.
struct SupersedeCase {
  const char* name;
  bool allowBeforeDirectLoad;  // activation allowed in the frame of the direct load
  int framesBeforeDirectLoad;
};

class SupersededLoadTest : public BackgroundLoadTest,
                           public ::testing::WithParamInterface<SupersedeCase> {};

TEST_P(SupersededLoadTest, DirectLoadWinsAndTheBackgroundSceneNeverShows) {
  const SupersedeCase& c = GetParam();
  auto op = StartHeld();
  RunFrames(c.framesBeforeDirectLoad);
  // Allowed before LoadScene and without a frame between, so both requests are waiting when the
  // next frame runs and the direct one must win.
  if (c.allowBeforeDirectLoad) op->allowSceneActivation = true;
  SceneManager::LoadScene("bg/other");
  engine.RunFrame(kFrame);
  EXPECT_EQ(SceneManager::activeSceneName(), "bg/other");
  EXPECT_TRUE(op->isCancelled());
  // Cancelled and done exclude each other here: a superseded load reports the first and stays
  // short of the second, even after it is let go below.
  EXPECT_FALSE(op->isDone());

  // Letting the superseded load go on later changes nothing.
  op->allowSceneActivation = true;
  RunFrames(10);
  EXPECT_EQ(SceneManager::activeSceneName(), "bg/other");
  EXPECT_FALSE(PlaySceneExists());
  EXPECT_FALSE(op->isDone());
}

// The three cases cover a direct load before the background one has run a frame, after ten frames
// with activation allowed in that same frame, and after ten frames while still held. The lambda
// turns each name into the test's suffix, where GoogleTest accepts no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, SupersededLoadTest,
                         ::testing::Values(SupersedeCase{"AbortWhileStillLoading", true, 0},
                                           SupersedeCase{"AbortOnceReady", true, 10},
                                           SupersedeCase{"SceneChangeWhileHeld", false, 10}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vantrel
