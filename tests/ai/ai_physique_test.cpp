// The AI helicopter's flight model: decay, the plateaus a held command
// settles on, the caps, the half-turn, and a kinematic body left in place.
#include "ai/ai_physique.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_move.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

constexpr float kStep = 0.02f;
constexpr float kFrame = 1.0f / 60;

class AiPhysiqueTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("AI");
    body = go->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    go->AddComponent<SphereCollider>()->setIsTrigger(true);
    phys = go->AddComponent<AiPhysique>();
    move = go->AddComponent<AiMove>();
    model = &GameObject::Create("AIModele", &go->transform())->transform();
    phys->ApplyRatio();
  }
  void Steps(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) phys->FixedUpdateMe(kStep);
  }
  float Yaw() const { return body->transform().eulerAngles().y; }

  Rigidbody* body = nullptr;
  AiPhysique* phys = nullptr;
  AiMove* move = nullptr;
  Transform* model = nullptr;
};

TEST(AiPhysiqueDecay, MovesTowardZeroAndNeverCrossesIt) {
  const struct {
    float v, a, expected;
  } cases[] = {{5, 2, 3}, {1, 2, 0}, {2, 2, 0}, {-5, 2, -3}, {-1, 2, 0}, {0, 2, 0}, {-2, 2, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(AiPhysique::attenuation(c.v, c.a), c.expected) << c.v << " by " << c.a;
}

TEST_F(AiPhysiqueTest, FirstFrameRescalesOnce) {
  phys->ApplyRatio();  // a second call changes nothing
  EXPECT_FLOAT_EQ(phys->MAXPSEED_ALTITUDE, 7.7f);
  EXPECT_FLOAT_EQ(phys->MAXPSEED_ROTATION, 49);
  EXPECT_NEAR(phys->MAXPSEED_TRANSLATION, 8.976f, 1e-4f);
  EXPECT_FLOAT_EQ(phys->MAXPSEED_STRAFE, 7.2f);
  EXPECT_NEAR(phys->ACCELERATION_ROTATION, 125.1f, 1e-3f);
  EXPECT_NEAR(phys->ACCELERATION_TRANSLATION, 22.5f, 1e-4f);
  EXPECT_NEAR(phys->ACCELERATION_ALTITUDE, 10.5f, 1e-4f);
}

// A held forward command gains (22.5 x 0.7 x f - 6.25) per second; one too
// weak to beat the decay never moves the helicopter; backwards mirrors it.
TEST_F(AiPhysiqueTest, HeldForwardCommandRisesByForceMinusDecay) {
  const struct {
    float command, perSecond;
  } cases[] = {{1, 9.5f}, {0.5f, 1.625f}, {0.3f, 0}, {-1, -9.5f}};
  for (const auto& c : cases) {
    phys->vitesseZ = 0;
    move->Avancer(c.command);
    Steps(0.5f);
    EXPECT_NEAR(phys->vitesseZ, c.perSecond * 0.5f, 1e-3f) << "command " << c.command;
  }
}

TEST_F(AiPhysiqueTest, SpeedsSettleOneDecayStepBelowTheirCaps) {
  move->Avancer(1);
  move->Altitude(1);
  move->Strafe(1);
  Steps(10);
  EXPECT_NEAR(phys->vitesseZ, 8.976f - 6.25f * kStep, 1e-4f);
  EXPECT_NEAR(phys->vitesseY, 7.7f - 5.8f * kStep, 1e-4f);
  EXPECT_NEAR(phys->vitesseXZ, 7.2f - 6.25f * kStep, 1e-4f);
  move->Tourner(-1);
  for (int i = 0; i < 600; ++i) phys->UpdateMe(kFrame);
  EXPECT_NEAR(phys->vitesseX, -(49 - 35 * kFrame), 1e-3f);
}

TEST_F(AiPhysiqueTest, WithoutCommandSpeedFallsByTheDecayToRest) {
  phys->vitesseZ = 5;
  phys->vitesseY = -3;
  Steps(0.4f);
  EXPECT_NEAR(phys->vitesseZ, 5 - 6.25f * 0.4f, 1e-4f);
  EXPECT_NEAR(phys->vitesseY, -3 + 5.8f * 0.4f, 1e-4f);
  Steps(1);
  EXPECT_EQ(phys->vitesseZ, 0);
  EXPECT_EQ(phys->vitesseY, 0);
}

TEST_F(AiPhysiqueTest, VelocityFollowsTheHeadingAndAKinematicBodyStays) {
  body->transform().setRotation(Quaternion::Euler(0, 90, 0));
  phys->vitesseZ = 5;
  phys->vitesseXZ = 2;
  phys->FixedUpdateMe(kStep);
  const float z = 5 - 6.25f * kStep, s = 2 - 6.25f * kStep;
  // Forward along +X; sideways (to the right) along -Z at that heading.
  EXPECT_NEAR(body->velocity().x, z, 1e-3f);
  EXPECT_NEAR(body->velocity().z, -s, 1e-3f);

  body->setIsKinematic(true);
  body->transform().setPosition({10, 30, 10});
  move->Avancer(1);
  RunSeconds(1);
  EXPECT_GT(phys->vitesseZ, 5);  // still integrated
  const Vector3 p = body->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-3f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
}

// The half-turn eases through about 177 degrees in 165/114 s whatever the
// turn rate before it, then hands over 30 deg/s that decays.
TEST_F(AiPhysiqueTest, HalfTurnCoversAbout177DegreesThenTurnsOnAt30) {
  for (int sens : {1, -1}) {
    body->transform().setRotation(Quaternion::identity());
    phys->vitesseX = -20 * sens;  // ignored while the half-turn runs
    phys->forceX = 0;
    move->Uturn(sens);
    move->Uturn(-sens);  // ignored: one is running
    EXPECT_EQ(phys->makeDemiTour, sens);
    int frames = 0;
    float turned = 0, lastYaw = Yaw();
    while (phys->makeDemiTour != 0 && frames < 200) {
      phys->UpdateMe(kFrame);
      float d = Yaw() - lastYaw;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      turned += d;
      lastYaw = Yaw();
      ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil(165.0f / 114 * 60)));
    EXPECT_NEAR(turned, 177 * sens, 1.5f);
    EXPECT_FLOAT_EQ(phys->vitesseX, 30.0f * sens);
    phys->UpdateMe(kFrame);
    EXPECT_NEAR(phys->vitesseX, (30 - 35 * kFrame) * sens, 1e-3f);
  }
}

TEST_F(AiPhysiqueTest, TiltGoalsAreLimitedAndTheModelTiltsTowardThem) {
  move->Avancer(1);
  move->Tourner(1);
  EXPECT_FLOAT_EQ(phys->goalRotHeliZ, 14);  // 25 x 0.7 capped
  EXPECT_FLOAT_EQ(phys->goalRotHeliY, 13);  // 19 x 0.7 capped
  // A far goal moves the tilt at its fastest (nose 20 deg/s, bank 15), a
  // near one by 1.5 x the gap per second.
  phys->UpdateMe(kFrame);
  EXPECT_NEAR(phys->rotHeliZ, 20 * kFrame, 1e-4f);
  EXPECT_NEAR(phys->rotHeliY, 15 * kFrame, 1e-4f);
  EXPECT_NEAR(model->eulerAngles().x, phys->rotHeliZ, 1e-2f);
  EXPECT_NEAR(model->eulerAngles().z, 360 - phys->rotHeliY, 1e-2f);
  phys->rotHeliZ = 13;
  phys->UpdateMe(kFrame);
  EXPECT_NEAR(phys->rotHeliZ, 13 + 1.5f * kFrame, 1e-4f);
  for (int i = 0; i < 600; ++i) phys->UpdateMe(kFrame);
  EXPECT_NEAR(phys->rotHeliZ, 14, 0.05f);
  move->AllStop();
  EXPECT_EQ(phys->forceX, 0);
  EXPECT_EQ(phys->forceZ, 0);
  EXPECT_EQ(phys->goalRotHeliZ, 0);
  EXPECT_EQ(phys->goalRotHeliY, 0);
}

}  // namespace
}  // namespace vantrel
