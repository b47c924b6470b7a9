// The chase camera and the simple follow camera, driven through a real
// engine, mostly with one physics step per 0.02 s frame: the intro swing,
// the rest pose behind the car, the one-frame lag of the follow, the smooth
// follow of an interpolated car at 60 and 144 fps, obstruction by walls and
// the back-out at any frame rate, the player's view rotation, the
// failed-mission freeze, the detached fly-over with its fade, and the camera
// modes.
#include "controls/camera_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "controls/car_smooth_follow.h"
#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

constexpr float kStep = 0.02f;
constexpr float kPi = 3.14159265358979f;

// Counts physics steps; added after the camera, so it sees the same steps.
class StepCounter : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// Draws a box at the default depth, as any HUD would.
class HudBox : public Component {
 public:
  void OnGUI() override { GUI::Box(Rect(10, 10, 100, 40), "HUD"); }
};

float Deg(float rad) { return rad * 180.0f / kPi; }
float Rad(float deg) { return deg * kPi / 180.0f; }

// Heading of a horizontal offset, degrees in [0, 360): 0 along +Z, 90 along +X.
float YawOf(Vector3 v) {
  float yaw = Deg(std::atan2(v.x, v.z));
  return yaw < 0 ? yaw + 360 : yaw;
}

// Difference of two headings, in (-180, 180].
float YawDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera's offset from the aim point at rest: 9 units out along
// (0, sin 19 degrees, -1) turned to `yaw` (the car's heading plus any view
// rotation).
Vector3 RestOffset(float yaw) {
  const float rise = std::sin(Rad(19));
  const float len = std::sqrt(1 + rise * rise);
  const float horizontal = 9 / len, vertical = 9 * rise / len;
  const float behind = Rad(yaw + 180);
  return {horizontal * std::sin(behind), vertical, horizontal * std::cos(behind)};
}

class CameraMoveTest : public EngineFixture {
 protected:
  static constexpr float kHeading = 30;
  static constexpr Vector3 kCarPos{10, 2, -5};

  void SetUp() override {
    Config::Step = Config::stepInGame;
    engine.service<GuiSystem>();
    player = GameObject::Create("Player");
    player->transform().setPosition(kCarPos);
    player->transform().setEulerAngles({0, kHeading, 0});
    camObject = GameObject::Create("Main Camera");
    camObject->setTag("MainCamera");
    camera = camObject->AddComponent<Camera>();
    flare = camObject->AddComponent<FlareLayer>();
    move = camObject->AddComponent<CameraMove>();
    counter = camObject->AddComponent<StepCounter>();
  }

  // Runs frames of `dt` until `n` more physics steps have run; returns how
  // many did (a long frame may run two).
  int Steps(int n, float dt = kStep) {
    const int start = counter->steps;
    while (counter->steps - start < n) engine.RunFrame(dt);
    return counter->steps - start;
  }

  Transform& Cam() const { return camObject->transform(); }
  Transform& Car() const { return player->transform(); }
  Vector3 AimPoint() const { return Car().position() + Vector3(0, 3, 0); }
  Vector3 Offset() const { return Cam().position() - AimPoint(); }

  // A wide static wall across the view behind a car of heading 0, its near
  // face `faceDistance` behind the car.
  GameObject* Wall(int layer, float faceDistance) {
    GameObject* wall = GameObject::Create("wall");
    wall->setLayer(layer);
    wall->transform().setPosition(Car().position() + Vector3(0, 0, -faceDistance - 0.25f));
    wall->AddComponent<BoxCollider>()->setSize({40, 40, 0.5f});
    return wall;
  }
  // Where the 0.6 sphere cast from the aim point meets a wall made by Wall().
  static float HitDistance(float faceDistance) {
    const float rise = std::sin(Rad(19));
    return (faceDistance - 0.6f) * std::sqrt(1 + rise * rise);
  }

  GameObject* player = nullptr;
  GameObject* camObject = nullptr;
  Camera* camera = nullptr;
  FlareLayer* flare = nullptr;
  CameraMove* move = nullptr;
  StepCounter* counter = nullptr;
};

TEST_F(CameraMoveTest, CreationSetsTheChaseNearPlaneAndAWhiteFadeTexture) {
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.65f);
  ASSERT_NE(move->fadeTexture, nullptr);
  EXPECT_EQ(move->fadeTexture->GetPixel(0, 0), Color::white());

  // A camera script on an object without a camera or flare layer still works.
  GameObject* bare = GameObject::Create("bare");
  CameraMove* lone = bare->AddComponent<CameraMove>();
  lone->ChangeAngleCam(CameraMove::kModeInterior);
  lone->ChangeAngleCam(CameraMove::kModeFree);
  lone->ChangeAngleCam(CameraMove::kModeChase);
  Steps(5);
  EXPECT_NEAR(Vector3::Distance(bare->transform().position(), AimPoint()), 9, 1e-3f);
}

TEST_F(CameraMoveTest, StartsSwungRoundAndSwingsBackToRestBehindTheCar) {
  Steps(1);
  // First step: 110 degrees round from behind, at the full distance.
  EXPECT_NEAR(YawDiff(YawOf(Offset()), kHeading + 180 - 110), 0, 2.0f);
  EXPECT_NEAR(Offset().magnitude(), 9, 1e-3f);
  EXPECT_TRUE(move->isRotation);

  // The swing goes back monotonically towards behind the car.
  float lastAway = 110;
  for (int i = 0; i < 20; ++i) {
    Steps(5);
    const float away = std::fabs(YawDiff(YawOf(Offset()), kHeading + 180));
    EXPECT_LE(away, lastAway + 1e-3f);
    lastAway = away;
  }
  EXPECT_LT(lastAway, 90);

  Steps(500);
  EXPECT_FALSE(move->isRotation);
  EXPECT_EQ(move->rotateView, Vector3::zero());
  ExpectNear(Offset(), RestOffset(kHeading), 1e-3f);
  EXPECT_NEAR(Offset().magnitude(), 9, 1e-3f);
  // Looking at the aim point.
  ExpectNear(Cam().forward(), (-Offset()).normalized(), 1e-3f);
}

TEST_F(CameraMoveTest, FollowLagsOneStepAndDampsPerStep) {
  struct Case {
    bool dynamic;
    float yawAfterTwoSteps;  // degrees turned towards the new heading
  };
  for (const Case c : {Case{true, 0.13f * 90}, Case{false, 90}}) {
    SCOPED_TRACE(c.dynamic ? "dynamic" : "rigid");
    Car().setEulerAngles({0, kHeading, 0});
    move->DynamicCam = c.dynamic;
    Steps(600);
    ExpectNear(Offset(), RestOffset(kHeading), 1e-3f);

    Car().setEulerAngles({0, kHeading + 90, 0});
    Steps(1);
    EXPECT_NEAR(YawDiff(YawOf(Offset()), kHeading + 180), 0, 1e-2f) << "no lag";
    Steps(1);
    EXPECT_NEAR(YawDiff(YawOf(Offset()), kHeading + 180 + c.yawAfterTwoSteps), 0, 1e-2f);
    Steps(300);
    ExpectNear(Offset(), RestOffset(kHeading + 90), 1e-3f);
  }

  // A climb: the camera keeps its height for a step, then rises a tenth of
  // the way per step.
  move->DynamicCam = true;
  const float restY = Cam().position().y;
  Car().setPosition(Car().position() + Vector3(0, 5, 0));
  Steps(1);
  EXPECT_NEAR(Cam().position().y, restY, 1e-3f);
  Steps(1);
  EXPECT_NEAR(Cam().position().y, restY + 0.5f, 1e-3f);
  Steps(400);
  EXPECT_NEAR(Cam().position().y, restY + 5, 1e-3f);
}

TEST_F(CameraMoveTest, FollowsAnInterpolatedCarSmoothlyAtAnyFrameRate) {
  // The car glides along its heading at 15 m/s on a body interpolated
  // between physics steps, as the player's car is.
  constexpr float kSpeed = 15;
  Car().setEulerAngles({0, 0, 0});
  player->AddComponent<BoxCollider>()->setSize({1.8f, 0.8f, 4.2f});
  auto* body = player->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setDrag(0);
  body->setVelocity({0, 0, kSpeed});
  body->setInterpolation(RigidbodyInterpolation::Interpolate);
  Steps(600);  // the intro swing is over

  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    Vector3 last = Cam().position();
    for (int i = 0; i < static_cast<int>(fps); ++i) {
      engine.RunFrame(1.0f / fps);
      // Every frame moves the camera on by the car's travel in that frame,
      // and keeps it at rest behind the car as the car is drawn.
      EXPECT_NEAR(Cam().position().z - last.z, kSpeed / fps, 1e-3f) << "frame " << i;
      last = Cam().position();
      ExpectNear(Offset(), RestOffset(0), 1e-3f);
      ExpectNear(Cam().forward(), (-Offset()).normalized(), 1e-3f);
    }
  }

  // Without the interpolation the car, and so the camera, holds still on
  // one frame in six at 60 fps.
  body->setInterpolation(RigidbodyInterpolation::None);
  int repeated = 0;
  Vector3 last = Cam().position();
  for (int i = 0; i < 60; ++i) {
    engine.RunFrame(1.0f / 60);
    if (Cam().position() == last) ++repeated;
    last = Cam().position();
  }
  EXPECT_GE(repeated, 9);
}

TEST_F(CameraMoveTest, OnlyTheObstructingLayersPullTheCameraIn) {
  Car().setEulerAngles({0, 0, 0});
  Steps(600);
  struct Case {
    int layer;
    bool obstructs;
  };
  for (const Case c : {Case{9, true}, Case{14, true}, Case{15, true}, Case{0, false},
                       Case{13, false}, Case{16, false}}) {
    SCOPED_TRACE(c.layer);
    GameObject* wall = Wall(c.layer, 4);
    Steps(1);
    EXPECT_NEAR(Offset().magnitude(), c.obstructs ? HitDistance(4) : 9, 0.03f);
    Object::Destroy(wall);
    Steps(200);
    EXPECT_NEAR(Offset().magnitude(), 9, 1e-3f);
  }
}

TEST_F(CameraMoveTest, WallPullsInAtOnceAndBacksOutAtDezoomSpeedPerPhysicsStep) {
  Car().setEulerAngles({0, 0, 0});
  Steps(600);
  const float hitAt = HitDistance(4);
  std::vector<float> afterFifty;
  for (float fps : {30.0f, 120.0f}) {
    SCOPED_TRACE(fps);
    GameObject* wall = Wall(14, 4);
    Steps(1);
    // Snapped in within one step.
    EXPECT_NEAR(move->currentDistance, hitAt, 0.03f);
    EXPECT_NEAR(Offset().magnitude(), move->currentDistance, 1e-3f);
    const float d0 = move->currentDistance;
    Steps(10);
    EXPECT_NEAR(move->currentDistance, d0, 1e-4f);

    Object::Destroy(wall);
    engine.RunFrame(0);  // the wall goes at the end of this frame, without a step
    const int ran = Steps(50, 1.0f / fps);
    EXPECT_NEAR(move->currentDistance, d0 + 2.5f * kStep * ran, 1e-3f);
    EXPECT_NEAR(Offset().magnitude(), move->currentDistance, 1e-3f);
    // Compare at exactly 50 steps.
    afterFifty.push_back(move->currentDistance - 2.5f * kStep * (ran - 50));

    Steps(150, 1.0f / fps);
    EXPECT_FLOAT_EQ(move->currentDistance, 9);
    EXPECT_NEAR(Offset().magnitude(), 9, 1e-3f);
  }
  EXPECT_NEAR(afterFifty[0], afterFifty[1], 1e-3f);
  EXPECT_NEAR(afterFifty[0], hitAt + 2.5f, 0.03f);
}

TEST_F(CameraMoveTest, WallThatRecedesIsFollowedAtDezoomSpeed) {
  Car().setEulerAngles({0, 0, 0});
  Steps(600);
  GameObject* wall = Wall(14, 3);
  Steps(1);
  const float d0 = move->currentDistance;
  EXPECT_NEAR(d0, HitDistance(3), 0.03f);
  // Moved back further than the camera may back out in a step.
  wall->transform().setPosition(wall->transform().position() + Vector3(0, 0, -3));
  Steps(1);
  EXPECT_NEAR(move->currentDistance, d0 + 2.5f * kStep, 1e-4f);
  Steps(200);
  EXPECT_NEAR(move->currentDistance, HitDistance(6), 0.03f);
}

TEST_F(CameraMoveTest, PlayerViewRotationStaysUntilTheViewIsAllowedBack) {
  Steps(600);
  move->setResetView(false);
  move->setRotate({0, 40, 0});
  Steps(200);
  EXPECT_EQ(move->rotateView, Vector3(0, 40, 0));
  EXPECT_NEAR(YawDiff(YawOf(Offset()), kHeading + 180 + 40), 0, 1e-2f);

  move->setResetView(true);
  Steps(20);
  const float partWay = YawDiff(YawOf(Offset()), kHeading + 180);
  EXPECT_GT(partWay, 0.5f);
  EXPECT_LT(partWay, 39.5f);
  Steps(500);
  EXPECT_FALSE(move->isRotation);
  EXPECT_EQ(move->rotateView, Vector3::zero());
  ExpectNear(Offset(), RestOffset(kHeading), 1e-3f);
}

TEST_F(CameraMoveTest, SetRotateHoldsThePitchAtMinAngleInChaseModeOnly) {
  struct Case {
    int mode;
    std::vector<float> pitches;
    float expected;
  };
  const Case cases[] = {
      {0, {-30}, -22}, {0, {-15, -15}, -22}, {0, {-10}, -10}, {0, {-25, 10}, -12},
      {0, {-22}, -22}, {1, {-30}, -30},      {2, {-30}, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.pitches.size());
    move->rotateView = Vector3::zero();
    move->ModeAngle = c.mode;
    move->isRotation = false;
    for (float p : c.pitches) move->setRotate({p, 5, 0});
    EXPECT_FLOAT_EQ(move->rotateView.x, c.expected);
    EXPECT_FLOAT_EQ(move->rotateView.y, 5.0f * c.pitches.size());
    EXPECT_TRUE(move->isRotation);
  }
}

TEST_F(CameraMoveTest, SetAngleRaisesTheOrbit) {
  Steps(600);
  move->SetAngle(40);
  Steps(400);
  const float rise = std::sin(Rad(40));
  EXPECT_NEAR(Offset().y, 9 * rise / std::sqrt(1 + rise * rise), 1e-3f);
  EXPECT_NEAR(Offset().magnitude(), 9, 1e-3f);
}

TEST_F(CameraMoveTest, FailedMissionFreezesTheCamera) {
  Steps(600);
  const Vector3 pos = Cam().position();
  const Quaternion rot = Cam().rotation();
  Config::Step = Config::stepFinFailed;
  Car().setPosition(Car().position() + Vector3(8, 3, -6));
  Car().setEulerAngles({0, kHeading + 70, 0});
  Steps(100);
  EXPECT_EQ(Cam().position(), pos);
  EXPECT_EQ(Cam().rotation(), rot);

  Config::Step = Config::stepInGame;
  Steps(1);
  EXPECT_GT(Vector3::Distance(Cam().position(), pos), 1.0f);
}

TEST_F(CameraMoveTest, DetachedFlyOverAndItsEnd) {
  Steps(600);
  const Vector3 pos{0, 20, 0}, view{0, 0, 30}, dir{4, 0, 2};
  move->DecrocheAndGo(pos, view, dir);
  EXPECT_TRUE(move->isDecroching);
  EXPECT_EQ(Config::Step, Config::stepIntroCam);
  EXPECT_FLOAT_EQ(Config::refreshObjectQualityTime, 999);
  EXPECT_FLOAT_EQ(move->timeFade, kPi / 2);

  Car().setPosition(Car().position() + Vector3(30, 0, 0));  // ignored while detached
  Steps(50);
  ExpectNear(Cam().position(), pos + dir * 0.5f, 1e-3f);
  ExpectNear(Cam().forward(), (view - Cam().position()).normalized(), 1e-3f);
  EXPECT_NEAR(move->timeFade, kPi / 2 - 1.4f, 1e-3f);

  // The travel stops after 25 s; the camera holds there.
  Steps(1300);
  ExpectNear(Cam().position(), pos + dir * 0.5f * 25, 0.05f);
  const Vector3 held = Cam().position();
  Steps(10);
  EXPECT_EQ(Cam().position(), held);
  EXPECT_EQ(move->timeFade, 0);

  Config::refreshObjectQualityTime = 0;
  move->StopDecroche(false);
  EXPECT_FALSE(move->isDecroching);
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
  EXPECT_FLOAT_EQ(Config::refreshObjectQualityTime, 999);
  EXPECT_EQ(move->timeFade, 0);
  Steps(1);
  EXPECT_NE(Cam().position(), held);  // back on the car

  move->StopDecroche(true);
  EXPECT_FLOAT_EQ(move->timeFade, kPi / 2);
}

TEST_F(CameraMoveTest, DetachedAtTheLookedAtPointKeepsItsRotation) {
  Steps(600);
  const Quaternion before = Cam().rotation();
  move->DecrocheAndGo({5, 5, 5}, {5, 5, 5}, Vector3::zero());
  Steps(3);
  const Quaternion after = Cam().rotation();
  for (float v : {after.x, after.y, after.z, after.w}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(after, before);
  ExpectNear(Cam().position(), {5, 5, 5}, 1e-6f);
}

TEST_F(CameraMoveTest, FadeCoversTheScreenAboveTheHudAndClears) {
  camObject->AddComponent<HudBox>();
  GuiSystem& gui = engine.service<GuiSystem>();
  auto fadeCommands = [&] {
    std::vector<GuiDrawCommand> found;
    for (const GuiDrawCommand& c : gui.LastPassDrawList())
      if (c.kind == GuiDrawCommand::Texture) found.push_back(c);
    return found;
  };
  Steps(10);
  EXPECT_TRUE(fadeCommands().empty());

  move->SetFade();
  Steps(1);
  auto drawn = fadeCommands();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].rect,
            Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
  EXPECT_EQ(drawn[0].texture, move->fadeTexture);
  EXPECT_FLOAT_EQ(drawn[0].color.r, 1);
  EXPECT_FLOAT_EQ(drawn[0].color.g, 1);
  EXPECT_FLOAT_EQ(drawn[0].color.b, 1);
  EXPECT_NEAR(drawn[0].color.a, std::sin(kPi / 2 - 1.4f * kStep), 1e-4f);
  // Drawn last, over the HUD, which draws after it in the pass with its own
  // colour untouched.
  ASSERT_EQ(gui.LastPassDrawList().size(), 2u);
  EXPECT_EQ(gui.LastPassDrawList().back().kind, GuiDrawCommand::Texture);
  EXPECT_EQ(gui.LastPassDrawList().front().kind, GuiDrawCommand::Box);
  EXPECT_EQ(gui.LastPassDrawList().front().color, Color::white());

  Steps(29);
  drawn = fadeCommands();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].color.a, std::sin(kPi / 2 - 1.4f * kStep * 30), 1e-4f);

  // pi/2 at 1.4 per second: gone after 57 steps, not before.
  Steps(26);
  EXPECT_EQ(fadeCommands().size(), 1u);
  Steps(1);
  EXPECT_TRUE(fadeCommands().empty());
  EXPECT_EQ(move->timeFade, 0);
}

TEST_F(CameraMoveTest, ChangeAngleCamSwitchesNearPlaneFlaresAndFieldOfView) {
  struct Case {
    int mode;
    float nearPlane;
    bool flares;
  };
  for (const Case c :
       {Case{0, 0.65f, true}, Case{1, 0.1f, false}, Case{2, 0.65f, true}, Case{0, 0.65f, true}}) {
    SCOPED_TRACE(c.mode);
    camera->nearClipPlane = 0.3f;
    camera->fieldOfView = 45;
    flare->setEnabled(!c.flares);
    move->ChangeAngleCam(c.mode);
    EXPECT_EQ(move->ModeAngle, c.mode);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, c.nearPlane);
    EXPECT_EQ(flare->enabled(), c.flares);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  }
  // Another value changes only the mode.
  camera->nearClipPlane = 0.3f;
  camera->fieldOfView = 45;
  move->ChangeAngleCam(7);
  EXPECT_EQ(move->ModeAngle, 7);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 45);
}

TEST_F(CameraMoveTest, InteriorAndFreeModesLeaveTheCameraWhereItWas) {
  Steps(600);
  for (int mode : {CameraMove::kModeInterior, CameraMove::kModeFree}) {
    SCOPED_TRACE(mode);
    move->ChangeAngleCam(mode);
    const Vector3 pos = Cam().position();
    Car().setPosition(Car().position() + Vector3(3, 0, 3));
    Steps(20);
    EXPECT_EQ(Cam().position(), pos);
  }
  move->ChangeAngleCam(CameraMove::kModeChase);
  Steps(1);
  EXPECT_NEAR(Vector3::Distance(Cam().position(), AimPoint()), 9, 0.5f);
}

TEST_F(CameraMoveTest, FreeSpotIsAboveAndToASideOfTheCar) {
  Random::InitState(1234);
  Steps(1);
  const Vector3 forward = Car().forward(), right = Car().right();
  std::set<int> ups;
  std::set<int> aheads, asides;
  for (int i = 0; i < 60; ++i) {
    move->playZoom = false;
    move->playDeZoom = true;
    move->ChangeAngleCam(CameraMove::kModeFree);
    EXPECT_TRUE(move->playZoom);
    EXPECT_FALSE(move->playDeZoom);
    const Vector3 off = move->cameraFreePos - Car().position();
    const float up = off.y, ahead = Vector3::Dot(off, forward), aside = Vector3::Dot(off, right);
    for (float v : {up, ahead, aside}) EXPECT_NEAR(v, std::round(v), 1e-3f);
    EXPECT_GE(up, 5 - 1e-3f);
    EXPECT_LE(up, 9 + 1e-3f);
    for (float v : {ahead, aside}) {
      EXPECT_GE(std::fabs(v), 5 - 1e-3f);
      EXPECT_LE(std::fabs(v), 14 + 1e-3f);
    }
    ups.insert(static_cast<int>(std::lround(up)));
    aheads.insert(static_cast<int>(std::lround(ahead)));
    asides.insert(static_cast<int>(std::lround(aside)));
  }
  EXPECT_EQ(ups.size(), 5u);
  EXPECT_LT(*aheads.begin(), 0);
  EXPECT_GT(*aheads.rbegin(), 0);
  EXPECT_LT(*asides.begin(), 0);
  EXPECT_GT(*asides.rbegin(), 0);
}

TEST_F(CameraMoveTest, WaitsForAPlayerAndFollowsAReplacementCar) {
  player->setName("Parked");
  Steps(20);
  EXPECT_EQ(Cam().position(), Vector3::zero());
  EXPECT_FALSE(move->target);

  player->setName("Player");
  Steps(600);
  ExpectNear(Offset(), RestOffset(kHeading), 1e-3f);

  Object::Destroy(player);
  Steps(5);
  player = GameObject::Create("Player");
  player->transform().setPosition({-40, 1, 60});
  player->transform().setEulerAngles({0, 200, 0});
  Steps(600);
  ExpectNear(Offset(), RestOffset(200), 1e-3f);
}

// --- The simple follow camera ---

class CarSmoothFollowTest : public EngineFixture {
 protected:
  void SetUp() override {
    follower = GameObject::Create("Follow Camera");
    follower->transform().setPosition({0, 10, -30});
    follow = follower->AddComponent<CarSmoothFollow>();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) engine.RunFrame(kStep);
  }
  GameObject* Target(Vector3 pos, float heading) {
    GameObject* t = GameObject::Create("Car");
    t->setTag("Player");
    t->transform().setPosition(pos);
    t->transform().setEulerAngles({0, heading, 0});
    return t;
  }
  void ExpectLooksAtTarget(const GameObject& t) {
    const Vector3 lookAt = t.transform().position() + Vector3(0, 1, 0);
    ExpectNear(follower->transform().forward(),
               (lookAt - follower->transform().position()).normalized(), 1e-3f);
  }

  GameObject* follower = nullptr;
  CarSmoothFollow* follow = nullptr;
};

TEST_F(CarSmoothFollowTest, TrailsAMovingBodyFartherTheFasterItGoes) {
  GameObject* car = Target({0, 1, 0}, 0);
  car->AddComponent<SphereCollider>();
  Rigidbody* body = car->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setDrag(0);
  body->setVelocity({0, 0, 10});
  Run(6);
  const Vector3 carPos = car->transform().position();
  EXPECT_GT(carPos.z, 50);
  // 20 behind plus 0.1 per unit of speed, 5 above.
  ExpectNear(follower->transform().position(), carPos + Vector3(0, 5, -21), 0.02f);
  ExpectLooksAtTarget(*car);
}

TEST_F(CarSmoothFollowTest, WaitsForATargetAndFollowsOneWithoutABody) {
  Run(0.5f);
  EXPECT_EQ(follower->transform().position(), Vector3(0, 10, -30));

  GameObject* car = Target({5, 2, 5}, 90);
  Run(6);
  EXPECT_EQ(follow->target, &car->transform());
  EXPECT_FALSE(follow->parentRigidbody);
  // Heading 90 looks along +X: 20 behind is towards -X.
  ExpectNear(follower->transform().position(), Vector3(-15, 7, 5), 0.02f);
  ExpectLooksAtTarget(*car);

  // A turn through north takes the short way round.
  car->transform().setEulerAngles({0, 350, 0});
  Run(0.1f);
  // Turning from 90 down towards 0 brings the follower round to the -Z side.
  EXPECT_LT(follower->transform().position().z - 5, -1.0f);
  Run(6);
  const float back = Rad(350 + 180);
  ExpectNear(follower->transform().position(),
             Vector3(5 + 20 * std::sin(back), 7, 5 + 20 * std::cos(back)), 0.02f);
}

}  // namespace
}  // namespace vantrel
