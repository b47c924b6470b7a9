// The police lights and siren as the driving commands work them: the lights
// button (and its key) toggles them while driving or waiting, a reset of
// the car forces them off with the button's face, and missing parts are
// simply left out.
#include "controls/gyro_manage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "car/car_physics.h"
#include "car/gyrophare.h"
#include "car/siren.h"
#include "controls/input_sources.h"
#include "controls/player_move.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The fixture puts the car, the driving commands and GyroManage on one player object, with a light
// bar and a siren as its children, and wires the last two in by hand. Commands enter through
// PlayerMove or the keyboard. Their effect is read back from the manager's own flag, the bar's
// flag and the siren's audio source, which have to agree. SetUp runs no frame, so each test can
// still change the parts before its first frame applies the starting state.
class GyroManageTest : public EngineFixture {
 protected:
  void SetUp() override {
    Engine::BuildScope scope;
    GameObject* go = GameObject::Create("Player");
    go->AddComponent<Rigidbody>()->setUseGravity(false);
    go->AddComponent<VehicleController>();
    go->AddComponent<CarPhysics>();
    move = go->AddComponent<PlayerMove>();
    manage = go->AddComponent<GyroManage>();
    go->AddComponent<MyPlayerManager>();
    go->AddComponent<DrivingInput>();
    lights = GameObject::Create("Bar", &go->transform())->AddComponent<Gyrophare>();
    GameObject* sirenObject = GameObject::Create("Siren", &go->transform());
    source = sirenObject->AddComponent<AudioSource>();
    siren = sirenObject->AddComponent<Siren>();
    siren->a = {std::make_shared<AudioClip>(AudioClip{"Sounds/Siren", 2})};
    manage->gyro1 = lights;
    manage->audioSiren = siren;
    manage->refreshBreakTexture = [this](bool onoff) { faces.push_back(onoff); };
  }
  PlayerMove* move = nullptr;
  GyroManage* manage = nullptr;
  Gyrophare* lights = nullptr;
  AudioSource* source = nullptr;
  Siren* siren = nullptr;
  // True stands for the lights-off face, so each value is the opposite of the state it reports.
  std::vector<bool> faces;  // the lights button's RefreshBreakTexture calls
};

TEST_F(GyroManageTest, TheLightsButtonTogglesLightsAndSirenOnlyWhileDrivingOrWaiting) {
  engine.RunFrame(0);
  EXPECT_FALSE(manage->isActive);
  EXPECT_FALSE(lights->isActive);
  EXPECT_EQ(faces, std::vector<bool>{true});  // the start shows the lights-off face
  struct Case {
    int step;
    bool toggles;
  };
  // The state carries over from row to row: step 1 turns the lights on, step 5 turns them off
  // again, and the other four steps must then leave them off.
  for (const Case c : {Case{1, true}, Case{5, true}, Case{3, false}, Case{6, false}, Case{8, false},
                       Case{33, false}}) {
    Config::Step = c.step;
    const bool before = manage->isActive;
    move->Breaks();
    EXPECT_EQ(manage->isActive, c.toggles ? !before : before) << "step " << c.step;
    EXPECT_EQ(lights->isActive, manage->isActive) << "step " << c.step;
    EXPECT_EQ(source->isPlaying(), manage->isActive) << "step " << c.step;
  }
  // The single entry is the one from the first frame.
  EXPECT_EQ(faces.size(), 1u) << "a toggle leaves the button's face alone";
}

TEST_F(GyroManageTest, TheLightsKeyIsOnePressOneToggle) {
  engine.RunFrame(0);
  Config::Step = Config::stepInGame;
  engine.input().PressKey(KeyCode::L);
  RunFrames(3);  // held: still one toggle
  EXPECT_TRUE(manage->isActive);
  engine.input().ReleaseKey(KeyCode::L);
  // One frame has to pass with the key up, so that the tap after it counts as a new press.
  RunFrames(1);
  engine.input().TapKey(KeyCode::L);
  RunFrames(1);
  EXPECT_FALSE(manage->isActive);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(GyroManageTest, AResetForcesThemOffWithTheButtonsFace) {
  // Set before the first frame, so the start has to carry the flag over to the bar, the siren and
  // the button's face.
  manage->isActive = true;
  engine.RunFrame(0);
  EXPECT_TRUE(lights->isActive);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(faces, std::vector<bool>{false});
  move->Reset(false);
  EXPECT_FALSE(manage->isActive);
  EXPECT_FALSE(lights->isActive);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(faces, (std::vector<bool>{false, true}));
}

TEST_F(GyroManageTest, WithoutBarSirenOrOverlayTheStateStillToggles) {
  // Cleared before the first frame, so the start has to cope with the empty links as well as the
  // commands.
  manage->gyro1 = nullptr;
  manage->audioSiren = nullptr;
  manage->refreshBreakTexture = nullptr;
  engine.RunFrame(0);
  Config::Step = Config::stepInGame;
  move->Breaks();
  EXPECT_TRUE(manage->isActive);
  // Breaks left the state on, so the toggle turns it off, and the answer is the state after the
  // change.
  EXPECT_TRUE(manage->SetGyro() == false);
  manage->SetForceGyro(true);
  EXPECT_TRUE(manage->isActive);
}

}  // namespace
}  // namespace vantrel
