// The standalone keyboard car and the walking character.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/test_ground.h"
#include "controls/car_control.h"
#include "controls/player_control.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Content is registered before each test body runs, so registration is already done when a test
// loads a clip by its path.
class StandaloneControlsTest : public EngineFixture {
 protected:
  void SetUp() override { RegisterContent(); }
};

TEST_F(StandaloneControlsTest, TheEngineSoundFollowsTheSpeedBandsAndHoldsOnTheirEdges) {
  // A body in free flight at a set speed: nothing but the sound logic runs.
  GameObject* go = GameObject::Create("Car");
  auto* body = go->AddComponent<Rigidbody>();
  // Gravity or drag would change the velocity during the frame, and the pitch and label would then
  // no longer match the speed set for the row.
  body->setUseGravity(false);
  body->setDrag(0);
  auto* control = go->AddComponent<CarControl>();
  auto* engineSound = go->AddComponent<AudioSource>();
  engineSound->clip = Resources::Load<AudioClip>("Sounds/Engine");
  control->engineSound = engineSound;
  GameObject* label = CreateUIObject("speed", nullptr);
  control->speedText = label->AddComponent<Text>();
  RunFrames(1);
  EXPECT_TRUE(control->engineSound->isPlaying());
  EXPECT_TRUE(control->engineSound->loop);

  struct Case {
    float speed;
    float pitch;
    const char* text;
  };
  // Pitch is low + (high - low) x factor: at 15 m/s the factor is 0.75, giving 0.4 + 1.1 x 0.75 =
  // 1.225. The held rows expect the pitch left by the row before them (0.9 from 5 m/s, 1.1 from 30
  // m/s), so the order of rows matters. The label is metres per second turned into miles per hour
  // and rounded: 12 x 2.237 = 26.8 reads 27.
  const Case cases[] = {
      {5, 0.9f, "11 MPH"},                     // 0.4..1.4 at speed x 0.1
      {12, 0.9f, "27 MPH"},                    // on the edge: held
      {15, 1.225f, "34 MPH"},                  // 0.4..1.5 at speed x 0.05
      {22, 0.5f + 0.95f * 22 / 30, "49 MPH"},  // 0.5..1.45 at speed / 30
      {30, 1.1f, "67 MPH"},                    // 0.5..1.3 at speed x 0.025
      {45, 1.1f, "101 MPH"},                   // 40 and up: held
  };
  for (const Case& c : cases) {
    body->setVelocity({0, 0, c.speed});
    RunFrames(1);
    EXPECT_NEAR(control->engineSound->pitch, c.pitch, 1e-3f) << c.speed;
    // Volume has one formula for all rows and is not held on the band edges; at 5 m/s it is 0.3 +
    // 0.25 x 0.5 = 0.425.
    EXPECT_NEAR(control->engineSound->volume, Mathf::Lerp(0.3f, 0.55f, c.speed * 0.1f), 1e-3f);
    EXPECT_EQ(control->speedText->text, c.text);
  }
}

TEST_F(StandaloneControlsTest, TheKeyboardAxesDriveAndSteerTheCar) {
  BuildFlatGround({0, 0, 0}, 400);
  GameObject* go = GameObject::Create("Car");
  go->transform().setPosition({0, 0.8f, 0});
  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 0.25f, 0});
  box->setSize({1.8f, 0.8f, 4.2f});
  go->AddComponent<Rigidbody>();
  go->AddComponent<VehicleController>()->ApplyCar(1);
  auto* control = go->AddComponent<CarControl>();
  // The car starts above the ground, so it gets half a second to drop and settle before the
  // throttle opens.
  RunFrames(30);
  engine.input().SetAxis("Vertical", 1);
  RunFrames(180);
  EXPECT_GT(control->carSpeed, 8.0f);
  EXPECT_GT(go->transform().position().z, 5.0f);
  // The vertical axis stays at 1, as a car must be rolling for its steered wheels to turn its
  // heading.
  engine.input().SetAxis("Horizontal", 1);
  RunFrames(60);
  EXPECT_GT(go->GetComponent<VehicleController>()->steerInput(), 0.0f);
  EXPECT_GT(go->transform().rotation().eulerAngles().y, 5.0f);
}

TEST_F(StandaloneControlsTest, TheWalkerFollowsTheGroundAheadAndRunsForTheShiftFrame) {
  BuildFlatGround({0, 0, 0}, 40);
  // A raised slab 10 m ahead.
  GameObject* slab = GameObject::Create("Slab");
  // The box is 10 deep and 1 high around this centre, so it spans z 10 to 20 with its top at y =
  // 1.
  slab->transform().setPosition({0, 0.5f, 15});
  slab->AddComponent<BoxCollider>()->setSize({10, 1, 10});
  GameObject* walker = GameObject::Create("Walker");
  auto* control = walker->AddComponent<PlayerControl>();
  RunFrames(1);
  EXPECT_FLOAT_EQ(control->walk, 10.0f);

  engine.input().SetAxis("Vertical", 1);
  RunFrames(30);  // half a second at 10 m/s
  EXPECT_NEAR(walker->transform().position().z, 5.0f, 0.2f);
  EXPECT_NEAR(walker->transform().position().y, 0.0f, 1e-3f);
  // Another second at 10 m/s brings the walker from z 5 to about 15, the middle of the slab.
  RunFrames(60);
  EXPECT_NEAR(walker->transform().position().y, 1.0f, 1e-3f) << "up on the slab";

  engine.input().PressKey(KeyCode::LeftShift);
  RunFrames(1);
  EXPECT_FLOAT_EQ(control->speed, 15.0f);
  RunFrames(1);  // held, not pressed: back to walking
  EXPECT_FLOAT_EQ(control->speed, 10.0f);

  // Past the ground's edge nothing is found ahead and the height holds.
  engine.input().SetAxis("Vertical", 0);
  // With the axis at zero the walker stays at z 60, beyond both slab and ground, so a change in y
  // could only come from the ground-following logic.
  walker->transform().setPosition({0, 1, 60});
  RunFrames(10);
  EXPECT_FLOAT_EQ(walker->transform().position().y, 1.0f);
}

}  // namespace
}  // namespace vantrel
