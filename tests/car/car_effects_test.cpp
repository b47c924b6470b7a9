// The small behaviours around the player's car: the light bar's pulse and
// switch, the siren's clips, the flip recovery, the fixed world rotation,
// and the ground shadow with the wheel spray.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "car/car_physics.h"
#include "car/flip_helper.h"
#include "car/gyrophare.h"
#include "car/keep_upright.h"
#include "car/ombre.h"
#include "car/siren.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

using EffectsTest = EngineFixture;

// Checks the small components around the car one at a time: objects are built by hand, fields or
// poses are set, the engine fixture runs real frames, and the results are read back from flares,
// sounds, transforms and emitters. Flare makes a child with a lens flare for the light bar tests
// to wire up. The flip test takes its poses from a table, and the shadow tests share one rig.
// Config::Step is global state that matters here, since it decides whether a flipped car is put
// back and whether the spray may go on.
LensFlare* Flare(GameObject* parent, const char* name) {
  return GameObject::Create(name, &parent->transform())->AddComponent<LensFlare>();
}

TEST_F(EffectsTest, TheLightBarPulsesItsColoursInTurn) {
  struct Case {
    float time;  // the bar's clock after the frame
    float red, white, blue;
  };
  GameObject* go = GameObject::Create("Bar");
  auto* bar = go->AddComponent<Gyrophare>();
  bar->red = Flare(go, "red");
  bar->white2 = Flare(go, "white2");
  bar->blue = Flare(go, "blue");  // the other three are left out
  const float pi = 3.14159265f;
  // The expected values follow 3 + 3 sin t for red, 3 + 3 cos t for white and 3 - 3 sin t for
  // blue. At pi / 2 that gives 6, 3 and 0.
  for (const Case c :
       {Case{0, 3, 6, 3}, Case{pi / 2, 6, 3, 0}, Case{pi, 3, 0, 3}, Case{3 * pi / 2, 0, 3, 6}}) {
    // The bar's clock runs 15 times as fast as frame time and moves before the brightness is
    // worked out. Setting it back by one frame's worth makes it stand at c.time when the colours
    // are computed.
    bar->time = c.time - 15 * kFrame;
    RunFrames(1);
    EXPECT_NEAR(bar->red->brightness, c.red, 1e-3f) << c.time;
    EXPECT_NEAR(bar->white2->brightness, c.white, 1e-3f) << c.time;
    EXPECT_NEAR(bar->blue->brightness, c.blue, 1e-3f) << c.time;
  }
}

TEST_F(EffectsTest, SwitchingTheLightBarSwitchesEachFlare) {
  GameObject* go = GameObject::Create("Bar");
  auto* bar = go->AddComponent<Gyrophare>();
  bar->red = Flare(go, "red");
  bar->blue2 = Flare(go, "blue2");
  bar->SetActive(false);
  EXPECT_FALSE(bar->isActive);
  EXPECT_FALSE(bar->enabled());
  EXPECT_FALSE(bar->red->enabled());
  EXPECT_FALSE(bar->blue2->enabled());
  // A switched-off bar gets no updates, so its clock must stand still rather than run on unseen.
  const float frozen = bar->time;
  RunFrames(3);
  EXPECT_EQ(bar->time, frozen);
  bar->SetActive(true);
  EXPECT_TRUE(bar->red->enabled() && bar->blue2->enabled() && bar->enabled());
}

TEST_F(EffectsTest, TheSirenPlaysOneOfItsClipsAndWithoutClipsStaysSilent) {
  GameObject* go = GameObject::Create("Siren");
  auto* source = go->AddComponent<AudioSource>();
  auto* siren = go->AddComponent<Siren>();
  // The siren sets the volume of its source during this first frame, not when it is added.
  RunFrames(1);
  EXPECT_FLOAT_EQ(source->volume, Siren::kVolume);
  // Takes whatever has started so far, so that the empty list checked below speaks for the two
  // silent Play calls alone.
  Audio::TakeStartedSounds();
  siren->Play();
  EXPECT_FALSE(source->isPlaying());
  // A list that holds nothing but a null clip must be as silent as an empty one.
  siren->a = {nullptr};
  siren->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Audio::TakeStartedSounds().empty());

  // The null between the two clips must not be picked. Either of the others will do, since the
  // choice is not fixed.
  siren->a = {std::make_shared<AudioClip>(AudioClip{"Sounds/SirenA", 1}), nullptr,
              std::make_shared<AudioClip>(AudioClip{"Sounds/SirenB", 1})};
  siren->Play();
  EXPECT_TRUE(source->isPlaying());
  const auto started = Audio::TakeStartedSounds();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_TRUE(started[0] == "Sounds/SirenA" || started[0] == "Sounds/SirenB");
  siren->Stop();
  EXPECT_FALSE(source->isPlaying());
}

// A car turned by euler runs for the given seconds with Config::Step at step. Afterwards it is
// either back on its wheels or exactly where it was.
struct FlipCase {
  const char* name;
  Vector3 euler;
  int step;
  float seconds;
  bool recovered;
};

class FlipTest : public EngineFixture, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, ACarLeftOffItsWheelsIsPutBack) {
  const FlipCase& c = GetParam();
  GameObject* car = GameObject::Create("Player");
  car->transform().setPosition({5, 1, 7});
  car->transform().setRotation(Quaternion::Euler(c.euler));
  auto* flip = car->AddComponent<FlipHelper>();
  Config::Step = c.step;
  RunSeconds(c.seconds);
  if (c.recovered) {
    // Put back means raised from 1 to 3 and level again, with the roll gone but the heading of 40
    // degrees kept.
    EXPECT_NEAR(car->transform().position().y, 3, 1e-4f);
    EXPECT_NEAR(car->transform().up().y, 1, 1e-5f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 40, 1e-3f);
    EXPECT_GT(flip->m_LastTimeUp, 0);
  } else {
    EXPECT_EQ(car->transform().position(), Vector3(5, 1, 7));
  }
}

// The rows at 1.4 and 1.6 s close in on how long the car must lie there. A roll of 90 or 180
// degrees counts as off its wheels, while a roll of 20 with a pitch of 10 does not. In steps 5 and
// 3 even 3 s on the roof change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, FlipTest,
                         ::testing::Values(FlipCase{"onItsRoof", {0, 40, 180}, 1, 1.6f, true},
                                           FlipCase{"onItsSide", {0, 40, 90}, 1, 1.6f, true},
                                           FlipCase{"notLongEnough", {0, 40, 180}, 1, 1.4f, false},
                                           FlipCase{"onItsWheels", {10, 40, 20}, 1, 3, false},
                                           FlipCase{"waitingAtTheStart", {0, 40, 180}, 5, 3, false},
                                           FlipCase{"paused", {0, 40, 180}, 3, 3, false}),
                         [](const ::testing::TestParamInfo<FlipCase>& param) {
                           // This becomes the end of the test's name, so gtest needs it unique and
                           // made of letters, digits and underscores.
                           return std::string(param.param.name);
                         });

TEST_F(EffectsTest, KeepUprightHoldsItsWorldRotationWhateverTheParentDoes) {
  GameObject* parent = GameObject::Create("Car");
  GameObject* child = GameObject::Create("Marker", &parent->transform());
  child->AddComponent<KeepUpright>();
  parent->transform().setRotation(Quaternion::Euler(30, 75, 10));
  RunFrames(1);
  const Quaternion wanted = Quaternion::Euler(0, 180, 90);
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1; the absolute value accepts both.
  EXPECT_NEAR(std::fabs(Quaternion::Dot(child->transform().rotation(), wanted)), 1, 1e-5f);
}

// A car over a ground box on one of the shadow's layers, with the shadow
// plane and the spray rig.
class OmbreTest : public EngineFixture {
 protected:
  // The ground box is 1 high and centred at -0.5, which puts its top at y = 0, the level the
  // heights below are counted from. Ombre is given no reference to the plane, the rig or the
  // emitters and has to find them by name, so the names used here must stay as they are.
  void SetUp() override {
    ground = GameObject::Create("Ground");
    ground->setLayer(13);
    ground->AddComponent<BoxCollider>()->setSize({100, 1, 100});
    ground->transform().setPosition({0, -0.5f, 0});
    car = GameObject::Create("Player");
    car->transform().setPosition({2, 0.6f, 3});
    car->transform().setEulerAngles({0, 30, 0});
    physics = car->AddComponent<CarPhysics>();
    plane = GameObject::Create("OmbrePlane");
    GameObject* rig = GameObject::Create("SlipWater");
    sound = rig->AddComponent<AudioSource>();
    sound->clip = std::make_shared<AudioClip>(AudioClip{"Sounds/Water", 1});
    left = GameObject::Create("waterSlipL", &rig->transform())->AddComponent<ParticleEmitter>();
    right = GameObject::Create("waterSlipR", &rig->transform())->AddComponent<ParticleEmitter>();
    ombre = car->AddComponent<Ombre>();
    ombre->material = std::make_shared<Material>("Shadow");
    ombre->material->color = Color(0, 0, 0, 1);
  }
  GameObject *ground = nullptr, *car = nullptr, *plane = nullptr;
  CarPhysics* physics = nullptr;
  AudioSource* sound = nullptr;
  ParticleEmitter *left = nullptr, *right = nullptr;
  Ombre* ombre = nullptr;
};

TEST_F(OmbreTest, TheShadowLiesOnTheGroundUnderTheCarAndFadesWithHeight) {
  RunFrames(1);
  EXPECT_FALSE(left->emitting || right->emitting);  // found by name, both off
  // The car is at 0.6 and the ground at 0, so the distance is counted from one unit above the car.
  // The plane then lies 0.06 over the ground, clear of its surface.
  EXPECT_NEAR(ombre->distance, 1.6f, 1e-4f);
  const Vector3 at = plane->transform().position();
  EXPECT_NEAR(at.x, 2, 1e-4f);
  EXPECT_NEAR(at.y, 0.06f, 1e-4f);
  EXPECT_NEAR(at.z, 3, 1e-4f);
  EXPECT_NEAR(plane->transform().eulerAngles().y, 30, 1e-3f);
  // The opacity starts at 0.9 and loses 0.6 over 20 units: 0.9 - 0.6 x 1.6 / 20 = 0.852.
  EXPECT_NEAR(ombre->material->color.a, 0.9f - 0.6f * 1.6f / 20, 1e-4f);
  // Nothing within 20 m below: 18.94 m under the car, at its faintest.
  car->transform().setPosition({2, 40, 3});
  RunFrames(1);
  // The same sums with the full 20 units: 41 - 20 + 0.06 = 21.06 for the height, and 0.9 - 0.6 =
  // 0.3 for the opacity.
  EXPECT_NEAR(plane->transform().position().y, 40 - 18.94f, 1e-3f);
  EXPECT_NEAR(ombre->material->color.a, 0.3f, 1e-5f);
}

TEST_F(OmbreTest, TheShadowLeansTowardsASlopeASixthAtATime) {
  ground->transform().setRotation(Quaternion::Euler(0, 0, 20));
  // With the car's own rotation at zero, a sideways lean of the plane can come only from the
  // slope.
  car->transform().setEulerAngles({0, 0, 0});
  RunFrames(1);
  const Vector3 normal = ombre->hit.normal;
  EXPECT_NEAR(normal.x, -std::sin(20 * 3.14159265f / 180), 1e-3f);
  const float firstStep = plane->transform().up().x;
  // The normal's x is about -0.342, so the first frame should bring the plane to about -0.057.
  EXPECT_NEAR(firstStep, normal.x / 6, 2e-3f);
  // If five sixths of the gap remain after each frame, 120 frames leave practically none of it.
  RunFrames(120);
  EXPECT_NEAR(plane->transform().up().x, normal.x, 2e-2f);
}

TEST_F(OmbreTest, EachSideSpraysOnItsOwnAndTheSoundFollowsTheLastChange) {
  RunFrames(1);
  // The first argument picks the side, false for left and true for right; the second says whether
  // that wheel is in the water.
  ombre->UpdateSlipWater(false, true);
  ombre->UpdateSlipWater(true, true);
  EXPECT_TRUE(left->emitting && right->emitting);
  EXPECT_TRUE(sound->isPlaying());
  // Spray speed and volume are taken from the car's speed share on the next frame: 0.5 gives 3 and
  // 0.3.
  physics->Speed01 = 0.5f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(left->startSpeed, 3);
  EXPECT_FLOAT_EQ(right->startSpeed, 3);
  EXPECT_FLOAT_EQ(sound->volume, 0.3f);
  // The left wheel leaves the water: its spray and the sound stop, the
  // right spray goes on.
  ombre->UpdateSlipWater(false, false);
  EXPECT_FALSE(left->emitting);
  EXPECT_TRUE(right->emitting);
  EXPECT_FALSE(sound->isPlaying());
  // A lost run dries both.
  Config::Step = Config::stepFinFailed;
  RunFrames(1);
  EXPECT_FALSE(ombre->activeWaterSlipL || ombre->activeWaterSlipR);
  EXPECT_FALSE(right->emitting);
}

}  // namespace
}  // namespace vantrel
