// The props' physics: the extra pull down, the body made when the player's
// car drives into a prop, and the kinematic prop let go by the player's car.
#include <gtest/gtest.h>

#include <string>

#include "ai/add_gravity.h"
#include "ai/add_rigidbody.h"
#include "ai/begin_kine.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

constexpr int kPlayerLayer = 8;

class PropsTest : public EngineFixture {
 protected:
  // A kinematic box that the test moves about, as a car driven by script.
  GameObject* Mover(int layer, Vector3 at) {
    GameObject* go = GameObject::Create("Mover" + std::to_string(layer));
    go->setLayer(layer);
    go->transform().setPosition(at);
    go->AddComponent<BoxCollider>()->setSize({1.8f, 1, 4});
    auto* body = go->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    return go;
  }
  // A dynamic box that slides into whatever stands in its way.
  GameObject* Car(int layer, Vector3 at, Vector3 velocity) {
    GameObject* go = GameObject::Create("Car" + std::to_string(layer));
    go->setLayer(layer);
    go->transform().setPosition(at);
    go->AddComponent<BoxCollider>()->setSize({1.8f, 1, 4});
    auto* body = go->AddComponent<Rigidbody>();
    body->setMass(1200);
    body->setUseGravity(false);
    body->setVelocity(velocity);
    return go;
  }
};

TEST_F(PropsTest, AddGravityPullsEightMoreDownUnlessKinematic) {
  const struct {
    bool kinematic;
    bool worldGravity;
    float expectedVy;  // after one second
  } cases[] = {{false, false, -8}, {false, true, -8 - 9.81f}, {true, true, 0}};
  for (const auto& c : cases) {
    GameObject* go = GameObject::Create("Falling");
    go->transform().setPosition({0, 100, 0});
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->setUseGravity(c.worldGravity);
    body->setIsKinematic(c.kinematic);
    go->AddComponent<AddGravity>();
    RunFrames(1);
    const float v0 = body->velocity().y;
    RunSeconds(1);
    EXPECT_NEAR(body->velocity().y - v0, c.expectedVy, 0.3f)
        << "kinematic " << c.kinematic << " gravity " << c.worldGravity;
    if (c.kinematic) {
      EXPECT_FLOAT_EQ(go->transform().position().y, 100);
    }
    Object::Destroy(go);
    RunFrames(1);
  }
}

TEST_F(PropsTest, AddRigidbodyGivesOneBodyOnThePlayersTouchAndGoesFiveSecondsLater) {
  GameObject* prop = GameObject::Create("Bin");
  prop->transform().setPosition({0, 0.5f, 0});
  prop->AddComponent<BoxCollider>()->setSize({0.6f, 1, 0.6f});
  auto* shell = prop->AddComponent<BoxCollider>();
  shell->setSize({0.8f, 1.2f, 0.8f});
  shell->setIsTrigger(true);
  auto* add = prop->AddComponent<AddRigidbody>();
  add->Masse = 40;
  Ref<GameObject> ref = prop;

  // Something on another layer passes through the trigger: nothing.
  GameObject* other = Mover(0, {0, 0.5f, 0});
  RunFrames(3);
  EXPECT_EQ(prop->GetComponent<Rigidbody>(), nullptr);
  Object::Destroy(other);

  // The player's car comes, goes and comes again.
  GameObject* car = Mover(kPlayerLayer, {10, 0.5f, 0});
  RunFrames(2);
  car->GetComponent<Rigidbody>()->setPosition({0, 0.5f, 0});
  RunFrames(2);
  const float touched = Time::time();
  ASSERT_NE(prop->GetComponent<Rigidbody>(), nullptr);
  Rigidbody* body = prop->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass(), 40);
  EXPECT_FLOAT_EQ(body->drag(), 1);
  EXPECT_FLOAT_EQ(body->angularDrag(), 2);
  EXPECT_TRUE(body->freezeRotationY());
  EXPECT_FALSE(body->isKinematic());
  car->GetComponent<Rigidbody>()->setPosition({10, 0.5f, 0});
  RunFrames(5);
  car->GetComponent<Rigidbody>()->setPosition(prop->transform().position());
  RunFrames(5);
  EXPECT_EQ(prop->GetComponents<Rigidbody>().size(), 1u);

  // Gone five seconds after the first touch, not before.
  while (Time::time() - touched < 4.9f) RunFrames(1);
  EXPECT_TRUE(ref);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(PropsTest, ABodyMadeOnContactGetsTheExtraPullToo) {
  GameObject* prop = GameObject::Create("Crate");
  prop->transform().setPosition({0, 20, 0});
  prop->AddComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
  auto* shell = prop->AddComponent<BoxCollider>();
  shell->setSize({0.8f, 0.8f, 0.8f});
  shell->setIsTrigger(true);
  prop->AddComponent<AddRigidbody>();
  prop->AddComponent<AddGravity>();
  RunFrames(2);  // the extra pull has looked for a body and found none

  GameObject* car = Mover(kPlayerLayer, {10, 20, 0});
  RunFrames(1);
  car->GetComponent<Rigidbody>()->setPosition({0, 20, 0});
  RunFrames(2);
  Rigidbody* body = prop->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  car->GetComponent<Rigidbody>()->setPosition({10, 20, 0});
  body->setUseGravity(false);
  body->setDrag(0);
  body->setVelocity(Vector3::zero());
  RunSeconds(0.5f);
  EXPECT_NEAR(body->velocity().y, -4, 0.3f);
}

TEST_F(PropsTest, AKnockedPropTumblesButNeverSpinsFlat) {
  GameObject* prop = GameObject::Create("Cone");
  prop->transform().setPosition({0, 0.5f, 0});
  prop->AddComponent<BoxCollider>()->setSize({0.4f, 1, 0.4f});
  auto* body = prop->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setFreezeRotationY(true);
  body->setAngularVelocity({2, 3, 1});
  RunFrames(1);
  EXPECT_FLOAT_EQ(body->angularVelocity().y, 0);
  EXPECT_GT(body->angularVelocity().x, 1);
  body->AddTorque({0, 50, 0});
  body->AddTorque({50, 0, 0});
  RunFrames(10);
  EXPECT_NEAR(body->angularVelocity().y, 0, 1e-4f);
  EXPECT_GT(body->angularVelocity().x, 2);
}

TEST_F(PropsTest, BeginKineIsLetGoOnlyByThePlayersLayer) {
  const struct {
    int layer;
    bool released;
  } cases[] = {{0, false}, {kPlayerLayer, true}, {13, false}, {9, false}};
  for (const auto& c : cases) {
    GameObject* prop = GameObject::Create("Barrier");
    prop->transform().setPosition({0, 0.5f, 0});
    prop->AddComponent<BoxCollider>()->setSize({2, 1, 0.4f});
    auto* body = prop->AddComponent<Rigidbody>();
    body->setMass(30);
    body->setUseGravity(false);
    body->setIsKinematic(true);
    auto* kine = prop->AddComponent<BeginKine>();
    GameObject* car = Car(c.layer, {0, 0.5f, -6}, {0, 0, 10});
    RunSeconds(1);
    EXPECT_EQ(kine->released(), c.released) << "layer " << c.layer;
    EXPECT_EQ(body->isKinematic(), !c.released) << "layer " << c.layer;
    // A released prop was knocked on; a held one never moved.
    // A released prop was pushed on (by a car that met, for the step of
    // the contact, a kinematic wall); a held one never moved.
    if (c.released)
      EXPECT_GT(prop->transform().position().z, 0.1f) << "layer " << c.layer;
    else
      EXPECT_FLOAT_EQ(prop->transform().position().z, 0) << "layer " << c.layer;
    Object::Destroy(prop);
    Object::Destroy(car);
    RunFrames(1);
  }
}

TEST_F(PropsTest, AReleasedPropThatFallsOutOfTheWorldIsSwitchedOff) {
  GameObject* prop = GameObject::Create("Bin");
  prop->transform().setPosition({0, 2, 0});
  prop->AddComponent<BoxCollider>()->setSize({0.6f, 1, 0.6f});
  auto* body = prop->AddComponent<Rigidbody>();
  body->setIsKinematic(true);
  prop->AddComponent<BeginKine>();
  Car(kPlayerLayer, {0, 2, -4}, {0, 0, 8});
  RunSeconds(1);
  ASSERT_FALSE(body->isKinematic());
  // No ground: it falls for good.
  RunSeconds(5);
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FALSE(prop->destroyed());
}

}  // namespace
}  // namespace vantrel
