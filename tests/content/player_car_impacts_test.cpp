// The player's car as content builds it, driven into what the city holds: a
// traffic car or a prop it knocks away without losing its speed, and walls
// it bounces off or slides along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "car/car_physics.h"
#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/mesh.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

constexpr float kStep = 0.02f;

// Remembers when the car first touched the object of a given name.
class FirstContact : public Component {
 public:
  std::string with;
  float time = -1;
  float now = 0;
  void FixedUpdate() override { now += kStep; }
  void OnCollisionEnter(const Collision& c) override {
    if (time < 0 && c.gameObject->name() == with) time = now;
  }
};

class PlayerCarImpactTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterContent(); }
  // A new world for one case of a table: the road and the car, at rest and
  // released.
  void Fresh() {
    car = nullptr;
    body = nullptr;
    controller = nullptr;
    contact = nullptr;
    engine.reset();
    engine = std::make_unique<Engine>();
    VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
    Ground();
    car = Resources::Instantiate("car/Car1", {0, 0.8f, 0}, Quaternion::identity());
    ASSERT_NE(car, nullptr);
    car->setName("Player");
    body = car->GetComponent<Rigidbody>();
    controller = car->GetComponent<VehicleController>();
    contact = car->AddComponent<FirstContact>();
    Run(0.5f);
    controller->setHandbrakeInput(0);  // the car starts braked, waiting for the first throttle
  }
  void Run(float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) engine->RunFrame(kStep);
  }
  // A 4 km square of flat road: two triangles, which rays meet exactly.
  void Ground() {
    GameObject* go = GameObject::Create("Ground");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    go->AddComponent<MeshCollider>()->setSharedMesh(mesh);
  }
  // Full gas straight ahead until `kmh`, then holding it at the speed cap
  // or coasting.
  void ReachSpeed(float kmh, bool holdGas) {
    controller->setMaxSpeedKmh(kmh);
    controller->setGasInput(1);
    for (int i = 0; i < 2000 && controller->speedKmh() < kmh - 0.5f; ++i) engine->RunFrame(kStep);
    ASSERT_GT(controller->speedKmh(), kmh - 0.5f) << "never reached " << kmh << " km/h";
    if (!holdGas) controller->setGasInput(0);
  }
  // A static wall whose face the car's heading meets at `angle` degrees,
  // with the point of impact `ahead` metres in front of the car.
  GameObject* Wall(float angle, float ahead) {
    GameObject* wall = GameObject::Create("Wall");
    const Vector3 front = body->position() + Vector3::forward() * ahead;
    const Quaternion turn = Quaternion::Euler(0, angle - 90, 0);  // its face towards the car
    wall->transform().setRotation(turn);
    wall->transform().setPosition(front + turn * Vector3(0, 1.5f, 0.5f));
    wall->AddComponent<BoxCollider>()->setSize({200, 3, 1});
    return wall;
  }
  // Runs until the car touches `name` (within `limit` seconds), then
  // `after` seconds more; returns the car's velocity just before the contact.
  Vector3 HitAndRun(const std::string& name, float limit, float after) {
    contact->with = name;
    Vector3 before = body->velocity();
    for (int i = 0; i < static_cast<int>(limit / kStep) && contact->time < 0; ++i) {
      before = body->velocity();
      engine->RunFrame(kStep);
    }
    EXPECT_GE(contact->time, 0) << "never touched " << name;
    for (int i = 0; i < static_cast<int>(std::lround(after / kStep)); ++i) {
      engine->RunFrame(kStep);
      EXPECT_GT(Vector3::Dot(car->transform().up(), Vector3::up()), 0.9f) << "tipped over";
      EXPECT_LT(body->position().y, 1.5f) << "launched";
    }
    return before;
  }

  std::unique_ptr<Engine> engine;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  VehicleController* controller = nullptr;
  FirstContact* contact = nullptr;
};

// ---------------------------------------------------------------- traffic and props

TEST_F(PlayerCarImpactTest, ATrafficCarOrAPropIsKnockedAwayAndTheCarKeepsItsSpeed) {
  struct Case {
    const char* tag;
    Vector3 size;
    float mass;
  };
  for (const Case c :
       {Case{"TrafficCar", {1.8f, 1.5f, 4.2f}, 1200}, Case{"RigidKine", {1, 1, 1}, 50}}) {
    SCOPED_TRACE(c.tag);
    Fresh();
    ReachSpeed(60, true);
    GameObject* other = GameObject::Create("Other");
    other->setTag(c.tag);
    other->transform().setPosition(body->position() + Vector3(0.3f, c.size.y / 2, 12));
    other->AddComponent<BoxCollider>()->setSize(c.size);
    auto* otherBody = other->AddComponent<Rigidbody>();
    otherBody->setMass(c.mass);
    otherBody->setIsKinematic(true);
    const float startZ = other->transform().position().z;

    const Vector3 before = HitAndRun("Other", 3, 0.5f);
    EXPECT_GT(body->velocity().z, 0.95f * before.z) << "the hit slowed the car";
    EXPECT_FALSE(otherBody->isKinematic());
    const float clear = other->transform().position().z - body->position().z - 2.1f - c.size.z / 2;
    EXPECT_GT(clear, 1) << "still in the car's way";
    EXPECT_GT(other->transform().position().z - startZ, 5) << "not knocked forward";

    // Once apart, the two meet again like any other bodies.
    Run(1);
    EXPECT_FALSE(body->IsIgnoringCollisionsWith(*otherBody));
  }
}

// ---------------------------------------------------------------- walls

TEST_F(PlayerCarImpactTest, WallsBounceTheCarBackALittleAndLetItSlideAlong) {
  struct Case {
    const char* name;
    float kmh;
    float angle;                   // between the car's heading and the wall's face
    float minRebound, maxRebound;  // share of the impact speed thrown back off the wall
    float minAlong;                // share of the impact speed kept along the wall 0.5 s on
  };
  const Case cases[] = {
      {"head-on at 120 km/h", 120, 90, 0.05f, 0.30f, -1},
      {"head-on at 60 km/h", 60, 90, 0.05f, 0.30f, -1},
      {"glancing at 20 degrees, 100 km/h", 100, 20, 0, 1, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ReachSpeed(c.kmh, false);
    GameObject* wall = Wall(c.angle, 10);
    const Vector3 normal = wall->transform().rotation() * Vector3::back();  // out of its face
    const Vector3 along = wall->transform().rotation() * Vector3::right();
    const Vector3 before = HitAndRun("Wall", 2, 0);
    const float impact = before.magnitude();
    float rebound = 0;
    for (int i = 0; i < 25; ++i) {
      engine->RunFrame(kStep);
      rebound = std::max(rebound, Vector3::Dot(body->velocity(), normal));
      EXPECT_GT(Vector3::Dot(car->transform().up(), Vector3::up()), 0.9f) << "tipped over";
      EXPECT_LT(body->position().y, 1.5f) << "launched";
    }
    EXPECT_GT(Vector3::Dot(body->position() - wall->transform().position(), normal), 0.5f)
        << "went through the wall";
    EXPECT_GE(rebound, c.minRebound * impact) << "stopped dead";
    EXPECT_LE(rebound, c.maxRebound * impact) << "thrown back";
    if (c.minAlong > 0) {
      EXPECT_GT(std::fabs(Vector3::Dot(body->velocity(), along)), c.minAlong * impact)
          << "stuck to the wall";
    }
  }
}

}  // namespace
}  // namespace vantrel
