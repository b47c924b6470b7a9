// The small scene utilities count scaled time, so a paused game holds them.
#include "state/scene_utilities.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class SceneUtilitiesTest : public EngineFixture {
 protected:
  // Each frame advances 0.1 s before time scaling, so n frames are n tenths of a second at scale
  // 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.1f);
  }
};

TEST_F(SceneUtilitiesTest, TimedRemovalWaitsForScaledTime) {
  GameObject* fromStart = GameObject::Create("fromStart");
  fromStart->AddComponent<DestroyObject>()->destroyTime = 0.5f;
  GameObject* fromCreation = GameObject::Create("fromCreation");
  {
    Engine::BuildScope scope;
    fromCreation->AddComponent<DestroyTime>()->timeDestroy = 0.3f;
  }
  // The references are tested for validity after the objects may have been removed, which raw
  // pointers could not do.
  Ref<GameObject> a(fromStart), b(fromCreation);

  Time::setTimeScale(0);
  // Twenty frames are 2 s of unscaled time, well past both delays.
  Frames(20);
  EXPECT_TRUE(a && b) << "a paused game removes nothing";
  Time::setTimeScale(1);
  // 0.4 s of scaled time is past the 0.3 s delay but short of 0.5 s; two more frames reach 0.6 s
  // and remove the other object.
  Frames(4);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  Frames(2);
  EXPECT_FALSE(a);
}

TEST_F(SceneUtilitiesTest, AutoDesactiveRestartsItsDelay) {
  GameObject* label = GameObject::Create("label");
  auto* auto_off = label->AddComponent<AutoDesactive>();
  auto_off->SetAutoDesactivate(0.5f);
  Frames(4);
  auto_off->SetAutoDesactivate(0.5f);  // shown again before it expired
  // 0.8 s have now passed since the first call but only 0.4 s since the second, so the label is
  // still active only if the second call restarted the delay.
  Frames(4);
  EXPECT_TRUE(label->activeSelf());
  Frames(2);
  EXPECT_FALSE(label->activeSelf());
}

TEST_F(SceneUtilitiesTest, DontDestroyKeepsItsObjectAcrossLoads) {
  // The registered scene builds nothing, so an object found after the load must have survived from
  // before it.
  SceneRegistry::Register("test/utilities", [] {});
  GameObject::Create("kept")->AddComponent<DontDestroy>();
  GameObject::Create("dropped");
  EXPECT_TRUE(engine.LoadSceneNow("test/utilities"));
  EXPECT_NE(GameObject::Find("kept"), nullptr);
  EXPECT_EQ(GameObject::Find("dropped"), nullptr);
}

}  // namespace
}  // namespace vantrel
