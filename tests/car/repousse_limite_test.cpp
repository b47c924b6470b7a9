// The world's edge push: a car collider (layer 8) in the volume is pushed
// back on the next physics steps, once per step; nothing else is.
#include "car/repousse_limite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class RepousseLimiteTest : public EngineFixture {
 protected:
  // A body named `name` on `layer`, at z = 0 and running towards +z at 20 m/s.
  Rigidbody* Runner(const char* name, int layer, float x) {
    GameObject* go = GameObject::Create(name);
    go->setLayer(layer);
    go->transform().setPosition({x, 0, 0});
    go->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* body = go->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, 20});
    return body;
  }
  RepousseLimite* Edge() {
    GameObject* go = GameObject::Create("edge");
    go->transform().setPosition({0, 0, 30});
    auto* box = go->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({100, 20, 20});
    auto* push = go->AddComponent<RepousseLimite>();
    push->Z = -1;
    push->force = 40;
    return push;
  }
};

TEST_F(RepousseLimiteTest, TheCarIsTurnedBackAndOtherBodiesPassThrough) {
  Rigidbody* car = Runner("Player", RepousseLimite::kCarLayer, 0);
  Rigidbody* other = Runner("crate", 0, 20);
  RepousseLimite* edge = Edge();
  float deepest = 0;
  for (int i = 0; i < 180; ++i) {
    RunFrames(1);
    deepest = std::max(deepest, car->position().z);
  }
  EXPECT_EQ(edge->myPlayer.get(), car) << "the body of \"Player\"";
  EXPECT_GT(deepest, 20) << "the car entered the volume";
  EXPECT_LT(deepest, 26) << "20 m/s stopped by 40 m/s2 within 5 m";
  EXPECT_LT(car->velocity().z, 0) << "and sent back";
  EXPECT_NEAR(other->velocity().z, 20, 1e-3) << "only the car is pushed";
  EXPECT_GT(other->position().z, 50);
}

}  // namespace
}  // namespace vantrel
