// The driving command interface: the first throttle starts the run,
// steering acts only while driving, releases always reach the car, and the
// keyboard forwards changes so that it never undoes a held button.
#include "controls/player_move.h"

#include <gtest/gtest.h>

#include "car/car_physics.h"
#include "content/content.h"
#include "content/overlay_layer.h"
#include "controls/input_sources.h"
#include "controls/manage_gui.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class PlayerMoveTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    Config::PadMode = Config::padButtons;  // as start-up loads by default
    {
      Engine::BuildScope scope;
      GameObject* go = GameObject::Create("Player");
      body = go->AddComponent<Rigidbody>();
      body->setUseGravity(false);
      controller = go->AddComponent<VehicleController>();
      car = go->AddComponent<CarPhysics>();
      move = go->AddComponent<PlayerMove>();
      go->AddComponent<MyPlayerManager>();
      go->AddComponent<DrivingInput>();
    }
    engine.RunFrame(0);  // starts: the car waits, braked
  }
  Rigidbody* body = nullptr;
  VehicleController* controller = nullptr;
  CarPhysics* car = nullptr;
  PlayerMove* move = nullptr;
};

TEST_F(PlayerMoveTest, TheFirstThrottleOnlyStartsTheRunAndSteeringWaitsForIt) {
  EXPECT_EQ(Config::MyPlayer.get()->playerMove.get(), move);
  EXPECT_EQ(controller->handbrakeInput(), 1);
  Config::Step = Config::stepInGameButNotReady;

  move->Turn(-1);
  EXPECT_EQ(controller->steerInput(), 0) << "no steering while waiting";
  move->Forward(1);
  EXPECT_EQ(Config::Step, Config::stepInGame);
  EXPECT_EQ(controller->handbrakeInput(), 0);
  EXPECT_EQ(controller->gasInput(), 0) << "the first press gives no throttle";

  move->Forward(1);
  EXPECT_EQ(controller->gasInput(), 1);
  EXPECT_FLOAT_EQ(body->drag(), 0.05f);
  move->Turn(-1);
  EXPECT_FLOAT_EQ(controller->steerInput(), -0.7f);

  // Back gives full braking (and reverse once stopped); release coasts.
  move->Forward(-1);
  EXPECT_EQ(controller->gasInput(), -1);
  EXPECT_EQ(controller->brakeInput(), 1);
  move->Forward(0);
  EXPECT_EQ(controller->gasInput(), 0);
  EXPECT_FLOAT_EQ(body->drag(), 0.2f);
}

TEST_F(PlayerMoveTest, ReleasesReachTheCarInEveryStep) {
  Config::Step = Config::stepInGame;
  move->Forward(1);
  move->Turn(1);
  Config::Step = Config::stepPause;
  move->Forward(0);
  move->Turn(0);
  EXPECT_EQ(controller->gasInput(), 0);
  EXPECT_EQ(controller->steerInput(), 0);
}

TEST_F(PlayerMoveTest, ResetStopsTheCarAndMayLeaveTheWheelsTurned) {
  Config::Step = Config::stepInGame;
  move->Forward(1);
  move->Reset(true);
  EXPECT_EQ(controller->gasInput(), 0);
  EXPECT_EQ(controller->handbrakeInput(), 1);
  EXPECT_NEAR(std::fabs(controller->steerInput()), 0.05f, 1e-6);
  move->Reset(false);
  EXPECT_EQ(controller->steerInput(), 0);
}

TEST_F(PlayerMoveTest, TheKeyboardForwardsChangesAndNeverUndoesAHeldButton) {
  Config::Step = Config::stepInGame;
  move->Forward(1);  // a hold button is held
  for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->gasInput(), 1) << "a keyboard at rest leaves the button alone";

  engine.input().SetAxis("Horizontal", 1);
  engine.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(controller->steerInput(), 0.7f);
  engine.input().SetAxis("Horizontal", 0);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->steerInput(), 0);
  engine.input().SetAxis("Vertical", -1);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->gasInput(), -1);
}

TEST_F(PlayerMoveTest, AKeyTappedWhileAButtonIsHeldLeavesTheButtonInCharge) {
  // Before, releasing the key cancelled the held button: the car coasted
  // with the forward button still down.
  Config::Step = Config::stepInGame;
  move->Forward(1, PlayerMove::Source::Buttons);
  move->Turn(1, PlayerMove::Source::Buttons);
  engine.RunFrame(1.0f / 60);
  ASSERT_EQ(controller->gasInput(), 1);
  ASSERT_FLOAT_EQ(controller->steerInput(), 0.7f);

  engine.input().SetAxis("Vertical", 1);
  engine.input().SetAxis("Horizontal", -1);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->gasInput(), 1);
  EXPECT_FLOAT_EQ(controller->steerInput(), -0.7f) << "the newer press steers";
  engine.input().SetAxis("Vertical", 0);
  engine.input().SetAxis("Horizontal", 0);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->gasInput(), 1) << "the button is still held";
  EXPECT_FLOAT_EQ(controller->steerInput(), 0.7f);

  // And the other way round: a button let go leaves a held key driving.
  engine.input().SetAxis("Vertical", -1);
  engine.RunFrame(1.0f / 60);
  move->Forward(0, PlayerMove::Source::Buttons);
  move->Turn(0, PlayerMove::Source::Buttons);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->gasInput(), -1);
  EXPECT_EQ(controller->steerInput(), 0);
  engine.input().SetAxis("Vertical", 0);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(controller->gasInput(), 0) << "nothing held: the throttle is off";
}

TEST_F(PlayerMoveTest, TiltAndWheelSteerOnlyInTheirModeAndLetGoWhenLeft) {
  // Before, tilt mode ignored the keyboard (a desktop player who chose it
  // could not steer), and nothing but the tilt reached the car.
  car->gameObject().AddComponent<InputGyro>();
  ManageGUI* overlay = nullptr;
  {
    Engine::BuildScope scope;
    overlay = BuildTouchOverlay();
  }
  engine.RunFrame(1.0f / 60);
  GuiSteerWheel* wheel = overlay->padSteerPad.get();
  ASSERT_NE(wheel, nullptr);
  Config::Step = Config::stepInGame;
  const auto frame = [&] { engine.RunFrame(1.0f / 60); };

  // The device tilted 18 degrees: 0.9 of the 20-degree range. In buttons
  // mode it steers nothing.
  engine.input().SetAcceleration({0, -0.2f, -0.98f});
  frame();
  EXPECT_EQ(controller->steerInput(), 0);
  Config::PadMode = Config::padTilt;
  frame();
  EXPECT_NEAR(controller->steerInput(), 0.9f, 1e-4);
  engine.input().SetAxis("Horizontal", -1);
  frame();
  EXPECT_NEAR(controller->steerInput(), -1.0f, 1e-4) << "a key steers in tilt mode too";
  engine.input().SetAxis("Horizontal", 0);
  frame();
  EXPECT_NEAR(controller->steerInput(), 0.9f, 1e-4) << "the tilt again once the key is up";
  Config::PadMode = Config::padButtons;
  frame();
  EXPECT_EQ(controller->steerInput(), 0) << "a tilt left behind lets go";

  // The wheel held half way round.
  wheel->status = Config::touchDown;
  wheel->wheelAngle = wheel->maximumAngle / 2;
  frame();
  EXPECT_EQ(controller->steerInput(), 0) << "the wheel steers only in its mode";
  Config::PadMode = Config::padWheel;
  frame();
  EXPECT_NEAR(controller->steerInput(), 0.5f, 1e-4);
  Config::PadMode = Config::padTilt;
  frame();
  EXPECT_NEAR(controller->steerInput(), 0.9f, 1e-4) << "the wheel let go, the tilt took over";
  Config::PadMode = Config::padButtons;
  frame();
  EXPECT_EQ(controller->steerInput(), 0);
}

TEST(InputGyroTest, FaceDownKeepsTheRollContinuous) {
  Engine engine;
  InputGyro* gyro = GameObject::Create("tilt")->AddComponent<InputGyro>();
  struct Case {
    Vector3 acceleration;
    float rollReal;
  };
  for (Case c :
       {Case{{0, -0.1f, -0.9f}, 9}, Case{{0, -0.1f, 0.5f}, 171}, Case{{0, 0.1f, 0.5f}, -171}}) {
    engine.input().SetAcceleration(c.acceleration);
    gyro->UpdateMe();
    EXPECT_NEAR(gyro->rollReal, c.rollReal, 1e-3);
  }
  engine.input().SetAcceleration({0.5f, -0.1f, -0.9f});
  gyro->UpdateMe();
  EXPECT_FLOAT_EQ(gyro->pitch, 1.0f) << "45 degrees of pitch is past the 35 limit";
}

}  // namespace
}  // namespace vantrel
