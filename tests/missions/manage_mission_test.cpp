// The mission manager's life cycle on a small driving scene built in code:
// a real car on flat ground, a chase camera, three start spots, traffic,
// scenery and a catalogue of its own whose tracks have test contents.
#include "missions/manage_mission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "content/content.h"
#include "content/missions_scene.h"
#include "content/test_ground.h"
#include "controls/camera_move.h"
#include "controls/player_move.h"
#include "frontend/base_panel.h"
#include "frontend/ui_manager.h"
#include "missions/loading_mission_gui.h"
#include "missions/start_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/one_mission.h"
#include "state/utils.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Track numbers no real course uses, so that the test contents never stand
// in for the game's own.
constexpr int kDocks = 91;
constexpr int kHills = 92;
constexpr int kPark = 93;

// Records what a track content saw when it woke.
struct ContentProbe : Component {
  // Both fields are static because the manager instantiates the content itself and the test holds
  // no pointer to the probe. They outlive a test, so SetUp resets them.
  static inline int created = 0;
  static inline bool hadNodeAtCreation = false;
  void Awake() override {
    ++created;
    // The prefab adds the probe first and the child "1" after it. The child is found here only if
    // waking waits until the whole tree is built.
    hadNodeAtCreation = transform().Find("1") != nullptr;
  }
};

// Stand-ins for the result panels while the build has none of its own.
template <const char* Name>
struct StandInPanel : BasePanel {
  const char* typeName() const override { return Name; }
};
// Named arrays are needed because a string literal cannot be a template argument.
constexpr char kWinPanel[] = "WinPanel";
constexpr char kLostPanel[] = "LostPanel";

// A panel the build already registered under "UI/" plus the name is left alone, so the tests use
// the real one when there is one. The lambda captures nothing; Name is fixed at compile time.
template <const char* Name>
void RegisterPanelIfMissing() {
  const std::string resource = std::string("UI/") + Name;
  if (Resources::HasPrefab(resource)) return;
  Resources::RegisterPrefab(resource, [] {
    GameObject* go = CreateUIObject(Name, nullptr);
    go->AddComponent<StandInPanel<Name>>();
    return go;
  });
}

// Only the fields these tests depend on are filled in; the others keep the defaults of OneMission.
std::shared_ptr<OneMission> Record(int id, int spotId, bool traffic = false) {
  auto m = std::make_shared<OneMission>();
  m->Id = id;
  m->Type = Config::typeTrackDrift;
  m->spotId = spotId;
  m->traffic = traffic;
  return m;
}

// The scene pointers are null until BuildScene has run, and they point at objects the scene owns.
// What the manager decides is read mostly from Config, whose Step says what the game is doing and
// whose MissionStep says how far the mission has got.
class ManageMissionTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    RegisterMissionManager();
    RegisterPanelIfMissing<kWinPanel>();
    RegisterPanelIfMissing<kLostPanel>();
    for (int spot : {kDocks, kHills, kPark})
      Resources::RegisterPrefab("mission/M" + std::to_string(spot) + "-prefab", [] {
        GameObject* root = GameObject::Create("content");
        root->AddComponent<ContentProbe>();
        GameObject::Create("1", &root->transform());
        return root;
      });
    ContentProbe::created = 0;
    ContentProbe::hadNodeAtCreation = false;
    // The clip carries the same name it is registered under, and that name is what
    // TakeStartedSounds lists when the manager plays it.
    Resources::RegisterAsset(kMissionChosenSound,
                             std::make_shared<AudioClip>(AudioClip{kMissionChosenSound, 0.5f}));
    // Missions 1 and 3 on the docks, 2 on the hills, 4 on the park with
    // traffic.
    Config::AllMissions = std::make_shared<MissionList>(MissionList{
        Record(1, kDocks), Record(2, kHills), Record(3, kDocks), Record(4, kPark, true)});
  }

  // Builds the scene as a scene load would (everything awake before
  // anything starts) and runs its first frame.
  void BuildScene(bool directLaunch = false, int testSpot = kHills) {
    {
      // Components are added before their fields are set, so nothing may wake until the scope
      // closes. Otherwise the manager would wake without its launch flags and the spots without
      // their IDs.
      Engine::BuildScope scope;
      BuildFlatGround({0, 0, 0}, 3000);
      GameObject* camera = GameObject::Create("Main Camera");
      camera->setTag("MainCamera");
      cam = camera->AddComponent<CameraMove>();
      GameObject* click = GameObject::Create("ClicButton");
      click->AddComponent<AudioSource>()->clip = Resources::Load<AudioClip>("Sounds/Button");
      GameObject* player = Resources::Instantiate("car/Car1", {400, 0.8f, 400});
      player->setName("Player");
      // The container is not handed to the manager, which has to find it in the scene by itself.
      traffic = GameObject::Create("TrafficCarsContainer");
      crane = GameObject::Create("Crane");

      GameObject* root = GameObject::Create("Missions");
      root->AddComponent<AudioSource>()->clip = Resources::Load<AudioClip>(kMissionChosenSound);
      music = GameObject::Create("audioMusic", &root->transform())->AddComponent<AudioSource>();
      music->clip = Resources::Load<AudioClip>(kMissionMusic);
      // The docks are the only spot that changes the car's top speed and the camera angle and
      // hides scenery. On the other two, 0 means "leave the car's and the camera's own value".
      docks = AddSpot(root, kDocks, {0, 0.8f, 0}, {10, 0.8f, 0}, 120, 25);
      docks->HideObject_M.emplace_back(crane);
      hills = AddSpot(root, kHills, {300, 0.8f, 0}, {310, 0.8f, 0}, 0, 0);
      park = AddSpot(root, kPark, {0, 0.8f, 300}, {10, 0.8f, 300}, 0, 0);
      manager = root->AddComponent<ManageMission>();
      manager->NoFuelObj = kNoFuelPrefab;
      manager->audioMusic = music;
      manager->DirectLaunch = directLaunch;
      if (directLaunch)
        for (StartMission* spot : {docks, hills, park})
          if (spot->ID == testSpot) manager->TestMission = spot;
      manager->DirectWin = directWin;
      manager->DirectLost = directLost;
      GameObject* screen = GameObject::Create("Loading");
      // The screen gets only its mission panel; its texts, stars and buttons stay unset, since
      // these tests look only at whether it is shown and as which variant.
      loading = screen->AddComponent<LoadingMissionGui>();
      GameObject* panel = GameObject::Create("UILoadingMission", &screen->transform());
      panel->SetActive(false);
      loading->UILoadingMission = panel;
    }
    // The first frame must have run before Config::MyPlayer and the car's physics are read.
    RunFrames(1);
    car = Config::MyPlayer->carPhysics.get();
    body = car->thisRigidbody.get();
  }

  // Respawn and start line lie 10 apart in x on each track, so a test can tell from the car's x
  // which of the two the manager used.
  StartMission* AddSpot(GameObject* root, int id, Vector3 respawn, Vector3 start, float speed,
                        float camAngle) {
    GameObject* go = GameObject::Create("Spot" + std::to_string(id), &root->transform());
    go->transform().setPosition(respawn);
    auto* spot = go->AddComponent<StartMission>();
    spot->ID = id;
    spot->Speed_M = speed;
    spot->CamAngleY = camAngle;
    GameObject* r = GameObject::Create("ReSpawn", &go->transform());
    r->transform().setPosition(respawn);
    r->transform().setRotation(Quaternion::Euler(0, 90, 0));
    spot->ReSpawn = &r->transform();
    GameObject* s = GameObject::Create("SpawnStart", &go->transform());
    s->transform().setPosition(start);
    s->transform().setRotation(Quaternion::Euler(0, 180, 0));
    spot->SpawnStart = &s->transform();
    return spot;
  }

  Vector3 CarPosition() const { return Config::MyPlayer->transform().position(); }
  bool LivePanel(const char* name) const {
    return UIManager::instance().LivePanel(name) != nullptr;
  }
  // The content is looked up by the name the manager gives it, and destroyed content may still be
  // found until a frame has run.
  static bool HasContent(int spot) {
    return GameObject::Find(ManageMission::MissionContentName(spot)) != nullptr;
  }
  static void ExpectSteps(int step, int missionStep) {
    EXPECT_EQ(Config::Step, step);
    EXPECT_EQ(Config::MissionStep, missionStep);
  }

  // Prepares mission `id` at its track's spot and lets the preparation end.
  void Prepare(int id) {
    manager->PreLaunchMission(
        manager->GetStartMissionFromSpotId((*Config::AllMissions)[id - 1]->spotId), id);
    // Long enough for the timed preparation to end, so the launch that follows does not have to
    // complete it.
    RunSeconds(1.1f);
  }
  // Prepares mission `id`, launches it and lets the car start driving.
  void Launch(int id) {
    Prepare(id);
    manager->onClickLaunchMission();
    RunFrames(1);
    // The launch leaves the step at stepInGameButNotReady, where the car waits for the driver.
    // Setting the step by hand replaces pressing forward.
    Config::Step = Config::stepInGame;
  }

  // BuildScene copies these two flags into the manager, so a test has to set them before it builds
  // the scene.
  bool directWin = false;
  bool directLost = false;
  ManageMission* manager = nullptr;
  CameraMove* cam = nullptr;
  CarPhysics* car = nullptr;
  Rigidbody* body = nullptr;
  AudioSource* music = nullptr;
  LoadingMissionGui* loading = nullptr;
  GameObject* traffic = nullptr;
  GameObject* crane = nullptr;
  StartMission* docks = nullptr;
  StartMission* hills = nullptr;
  StartMission* park = nullptr;
};

TEST_F(ManageMissionTest, SceneStartPlacesTheCarAtTheNearestSpotForFreeRide) {
  BuildScene();
  EXPECT_EQ(Config::myMissionManager.get(), manager);
  EXPECT_EQ(manager->allMission.size(), 3u);
  EXPECT_NE(manager->audioClic.get(), nullptr) << "the click sound exists before the manager wakes";
  EXPECT_EQ(manager->myCam.get(), cam);
  EXPECT_EQ(manager->TrafficCars.get(), traffic);
  // From (400, 400): the hills are 100 + 400 away, the park 400 + 100, the
  // docks 800; the hills come first of the two equal ones.
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepNone);
  EXPECT_NEAR(CarPosition().x, 300, 0.5f);
  EXPECT_NEAR(CarPosition().z, 0, 0.5f);
  // The camera is put 20 above the spot, and has since followed the car
  // down for the rest of that frame (it moves every frame): a tenth of the
  // way per 0.02 s, so less than 0.1 x 20 in a 1/60 s frame.
  EXPECT_LT(cam->currentHeight, 0.8f + 20);
  EXPECT_GT(cam->currentHeight, 0.8f + 20 - 0.1f * 20);
  EXPECT_TRUE(Config::showGUI);
  EXPECT_EQ(Config::refreshObjectQualityTime, 999);
}

// Distance is the sum of the x and z differences. For the car at (200, 250) that gives 450 to the
// docks, 350 to the hills and 250 to the park. At x = 20000 the hills are still the nearest, yet
// the first spot is used, because none lies within the search limit.
TEST_F(ManageMissionTest, NearestSpotUsesTheGroundDistanceAndFallsBackToTheFirst) {
  BuildScene();
  struct Case {
    Vector3 car;
    Vector3 expected;
  };
  const Case cases[] = {
      {{20, 500, 20}, {0, 0.8f, 0}},    // height is ignored
      {{150, 0, 0}, {0, 0.8f, 0}},      // a tie: the first spot wins
      {{200, 0, 250}, {0, 0.8f, 300}},  // park 200 + 50
      {{20000, 0, 0}, {0, 0.8f, 0}},    // every spot too far: the first
  };
  for (const Case& c : cases) {
    body->setPosition(c.car);
    // A null spot asks the manager to choose the nearest one itself.
    manager->SpawnCar(nullptr, false);
    EXPECT_NEAR(Utils::DistanceFast(CarPosition(), c.expected), 0, 0.01f)
        << "car at " << c.car.x << ", " << c.car.z;
  }
}

TEST_F(ManageMissionTest, PreparingSlowsTheCarAndTheLaunchStartsItAtRestAtTheStartLine) {
  BuildScene();
  // Empties the list of sounds started while the scene was built, so that the later check sees
  // only what the preparation plays.
  Audio::TakeStartedSounds();
  manager->PreLaunchMission(docks, 3);
  ExpectSteps(Config::stepLoadingMission, Config::mstepLoading);
  EXPECT_FALSE(Config::showGUI);
  EXPECT_EQ(Config::currentMISSION->Id, 3);
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  EXPECT_EQ(Audio::TakeStartedSounds(), std::vector<std::string>{kMissionChosenSound});
  EXPECT_TRUE(manager->preparationPending());

  RunSeconds(1.1f);
  EXPECT_FALSE(manager->preparationPending());
  EXPECT_FLOAT_EQ(body->drag(), 0.05f) << "the preparation ends with the normal drag";

  // The car gets a speed and a spin, so the zero checks after the launch show that the manager
  // cleared them and not that the car happened to be at rest.
  body->setVelocity({0, 0, 12});
  body->setAngularVelocity({0, 1, 0});
  manager->onClickLaunchMission();
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepInGame);
  EXPECT_TRUE(Config::showGUI);
  EXPECT_NEAR(CarPosition().x, 10, 0.01f);
  // At the start line the camera is put 10 above the car, against 20 above it at a free ride
  // respawn.
  EXPECT_FLOAT_EQ(cam->currentHeight, 0.8f + 10);
  EXPECT_EQ(body->velocity(), Vector3::zero());
  EXPECT_EQ(body->angularVelocity(), Vector3::zero());
  // The content's whole tree existed when it woke.
  EXPECT_TRUE(HasContent(kDocks));
  EXPECT_EQ(ContentProbe::created, 1);
  EXPECT_TRUE(ContentProbe::hadNodeAtCreation);
  EXPECT_FALSE(traffic->activeSelf());
  EXPECT_FALSE(crane->activeSelf());
  EXPECT_FLOAT_EQ(car->GetMaxspeed(), 120);
  EXPECT_FLOAT_EQ(cam->AngleDefault, 25);
}

// A launch needs mission step mstepLoading. In free ride it is mstepNone and after a launch
// mstepInGame, so in both cases the click does nothing and no second track is created.
TEST_F(ManageMissionTest, TheStartControlActsOnlyOnAPreparedMission) {
  BuildScene();
  manager->onClickLaunchMission();
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepNone);
  EXPECT_EQ(ContentProbe::created, 0) << "free ride: nothing to launch";

  Launch(1);
  manager->onClickLaunchMission();  // a second tap
  RunFrames(1);
  EXPECT_EQ(ContentProbe::created, 1);
  ExpectSteps(Config::stepInGame, Config::mstepInGame);
}

// Ten frames are well short of the preparation time, so the launch has to finish the remaining
// steps itself and cancel their timer.
TEST_F(ManageMissionTest, AnEarlyStartCompletesThePreparationFirst) {
  BuildScene();
  manager->PreLaunchMission(docks, 1);
  RunFrames(10);
  manager->onClickLaunchMission();
  EXPECT_FALSE(manager->preparationPending());
  EXPECT_FLOAT_EQ(body->drag(), 0.05f);
  const Vector3 saved = manager->lastPos;
  // Longer than a whole preparation, so a timer left running would have saved a new lastPos by
  // now.
  RunSeconds(1.5f);
  EXPECT_EQ(manager->lastPos, saved) << "no late preparation step after the launch";
}

TEST_F(ManageMissionTest, TrafficFollowsTheRecordAndSpotsWithoutChangesKeepTheCarsOwn) {
  BuildScene();
  const float ownSpeed = car->GetMaxspeed();
  // 17 differs from the 8 that an abort restores after a spot which turned the camera. If the
  // abort reset the angle on a spot that changed nothing, the check would see 8.
  cam->AngleDefault = 17;
  Launch(4);
  EXPECT_TRUE(traffic->activeSelf()) << "mission 4 drives in traffic";
  EXPECT_FLOAT_EQ(car->GetMaxspeed(), ownSpeed);
  EXPECT_FLOAT_EQ(cam->AngleDefault, 17);
  manager->onClickAbortMission();
  EXPECT_FLOAT_EQ(car->GetMaxspeed(), ownSpeed);
  EXPECT_FLOAT_EQ(cam->AngleDefault, 17);
}

TEST_F(ManageMissionTest, AbortingDuringPreparationCancelsItAndRestoresTheCar) {
  BuildScene();
  // From here the park is 20 + 20 = 40 away and the docks 20 + 280 = 300. The mission belongs to
  // the docks, so ending up at the park shows that an abort before the launch respawns at the
  // nearest spot.
  body->setPosition({20, 0.8f, 280});
  manager->PreLaunchMission(docks, 1);
  loading->showLoadingMission(true, 0);
  RunFrames(20);
  manager->onClickAbortMission();
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepNone);
  EXPECT_FLOAT_EQ(body->drag(), 0.05f);
  EXPECT_FALSE(loading->shown());
  // Outlasts the preparation: had the abort left its timer running, the late steps would have had
  // time to act on the car.
  RunSeconds(1.5f);
  EXPECT_EQ(ContentProbe::created, 0);
  EXPECT_NEAR(CarPosition().z, 300, 0.5f) << "respawned at the nearest spot, the park";
  EXPECT_FLOAT_EQ(body->drag(), 0.05f);
}

// Once launched, an abort goes back to the mission's own spot even when another is nearer, and it
// undoes what the launch changed: content, traffic, hidden scenery and camera angle.
TEST_F(ManageMissionTest, AbortingAfterLaunchReturnsToTheMissionsOwnSpotAndClearsIt) {
  BuildScene();
  Launch(1);
  body->setPosition({5, 0.8f, 290});  // next to the park
  manager->onClickAbortMission();
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepNone);
  EXPECT_NEAR(CarPosition().z, 0, 0.5f);
  EXPECT_NEAR(CarPosition().x, 0, 0.5f);
  // The content's destruction takes effect with the next frame, so the lookup has to wait for it.
  RunFrames(1);
  EXPECT_FALSE(HasContent(kDocks));
  EXPECT_TRUE(traffic->activeSelf());
  EXPECT_TRUE(crane->activeSelf());
  EXPECT_FLOAT_EQ(cam->AngleDefault, 8);
}

TEST_F(ManageMissionTest, AWinShowsTheWinPanelAndClosingItDrivesOnFromThere) {
  BuildScene();
  Launch(1);
  // Started by hand so that the win has something to stop; without this the check below would pass
  // on music that had not been playing.
  music->Play();
  manager->WinMission();
  ExpectSteps(Config::stepWinMission, Config::mstepEnd);
  EXPECT_FALSE(Config::showGUI);
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(LivePanel("WinPanel"));

  // The place is no spot's position, so an unchanged x shows that closing the win did not respawn
  // the car.
  body->setPosition({60, 0.8f, 40});
  Debug::TakeCaptured();
  manager->onClickWinEndMission();
  const std::vector<std::string> log = Debug::TakeCaptured();
  EXPECT_NE(std::find(log.begin(), log.end(), "ShowADOnPlay"), log.end());
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepNone);
  EXPECT_TRUE(Config::showGUI);
  EXPECT_FLOAT_EQ(body->drag(), 0.05f);
  EXPECT_NEAR(CarPosition().x, 60, 0.01f) << "the car stays where the mission ended";
  // Leaves time for the panel to close and for the content to be destroyed.
  RunSeconds(1);
  EXPECT_FALSE(HasContent(kDocks));
  EXPECT_FALSE(LivePanel("WinPanel"));
}

// A forced pose overrides staying in place. It serves once: closing the win puts the car there,
// sets the camera 30 above it (3 + 30 = 33) and then resets both values, so the next win does not
// use them again.
TEST_F(ManageMissionTest, ClosingAWinHonoursAForcedPose) {
  BuildScene();
  Launch(2);
  manager->WinMission();
  Config::ForcePositionCopter = {100, 3, 100};
  Config::ForceRotationCopter = Quaternion::Euler(0, 45, 0);
  manager->onClickWinEndMission();
  EXPECT_NEAR(Utils::DistanceFast(CarPosition(), {100, 3, 100}), 0, 0.01f);
  EXPECT_FLOAT_EQ(cam->currentHeight, 33);
  EXPECT_NEAR(Config::MyPlayer->transform().eulerAngles().y, 45, 0.01f);
  EXPECT_EQ(Config::ForcePositionCopter, Vector3::zero());
  EXPECT_EQ(Config::ForceRotationCopter, Quaternion::identity());
}

// A loss leaves the mission step at mstepInGame, where a win moves it to mstepEnd. A loss in free
// ride has mstepNone, so the lost dialog's retry can tell a mission to repeat from a car to
// respawn.
TEST_F(ManageMissionTest, ALossKeepsTheMissionStepAndStopsTheWrongWayCountdown) {
  BuildScene();
  Launch(1);
  // The countdown must be running before the loss. If it went on, the car would be moved to (0,
  // 100), about 110 away by the ground distance, far more than the 1.0 allowed below.
  car->UpdateWrongWay(true, {0, 0, 100});
  ASSERT_GT(car->timeWrongWay, 0);
  manager->LostMission();
  ExpectSteps(Config::stepFinFailed, Config::mstepInGame);
  EXPECT_FALSE(Config::showGUI);
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  EXPECT_TRUE(LivePanel("LostPanel"));
  const Vector3 at = CarPosition();
  RunSeconds(5);
  EXPECT_FALSE(car->isWrongWay);
  EXPECT_LT(Utils::DistanceFast(CarPosition(), at), 1.0f) << "not put back on the course";
}

// The three ways to retry must end in the same state: old track gone, mission prepared again,
// loading screen up. The table differs only in the call and in the step from which it is made.
TEST_F(ManageMissionTest, RetryingClearsPreparesAndShowsTheLoadingScreenWhoseStartLaunchesAgain) {
  struct Case {
    const char* how;
    std::function<void(ManageMission&)> retry;
    int stepBefore;
  };
  const Case cases[] = {
      {"lost dialog retry", [](ManageMission& m) { m.onClickLostEndRetry(); },
       Config::stepFinFailed},
      {"result screen retry", [](ManageMission& m) { m.onClickRetryMission(); },
       Config::stepFinFailed},
      {"pause retry", [](ManageMission& m) { m.onClickRetryingMission(); }, Config::stepPause},
  };
  BuildScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Launch(1);
    // Counted after the launch, so the relaunch must add exactly one, whatever earlier rounds have
    // created.
    const int created = ContentProbe::created;
    if (c.stepBefore == Config::stepFinFailed)
      manager->LostMission();
    else
      Config::Step = c.stepBefore;
    // The screen is hidden first, so finding it shown afterwards proves that the retry opened it.
    loading->showLoadingMission(false, 0);
    c.retry(*manager);
    ExpectSteps(Config::stepLoadingMission, Config::mstepLoading);
    EXPECT_TRUE(loading->shown());
    EXPECT_EQ(loading->typeLoading, 0);
    EXPECT_FLOAT_EQ(body->drag(), 0.05f);
    EXPECT_TRUE(crane->activeSelf()) << "the mission was torn down";
    RunSeconds(1);
    EXPECT_FALSE(HasContent(kDocks));
    EXPECT_FALSE(LivePanel("LostPanel")) << "the result does not cover the loading screen";
    manager->onClickLaunchMission();
    ExpectSteps(Config::stepInGameButNotReady, Config::mstepInGame);
    EXPECT_EQ(ContentProbe::created, created + 1);
    // Returns to free ride, so the next round starts without a running mission; the frame after it
    // completes the clean-up.
    manager->onClickAbortMission();
    RunFrames(1);
  }
}

// There is no mission to repeat here, so the same retry puts the car back on the road with its
// normal drag and stays in free ride.
TEST_F(ManageMissionTest, InFreeRideTheLostRetryRespawnsAndTheWaterEndsInALoss) {
  BuildScene();
  car->FailedWater();
  ExpectSteps(Config::stepFinFailed, Config::mstepNone);
  manager->onClickLostEndRetry();
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepNone);
  EXPECT_TRUE(body->useGravity());
  EXPECT_FLOAT_EQ(body->drag(), 0.05f);
}

// A direct launch skips the loading screen and the content, so the car stands on the start line (x
// 310, not the respawn's 300) while no probe has woken.
TEST_F(ManageMissionTest, DirectLaunchPlaysTheFirstRecordOfItsSpotWithoutLoadingContent) {
  BuildScene(/*directLaunch=*/true, kHills);
  EXPECT_EQ(Config::currentMISSION->Id, 2) << "the first record on the hills";
  ExpectSteps(Config::stepInGameButNotReady, Config::mstepInGame);
  EXPECT_NEAR(CarPosition().x, 310, 0.5f);
  EXPECT_EQ(ContentProbe::created, 0);
}

// The parameter chooses the ending: true for a win, false for a loss.
class DirectResultTest : public ManageMissionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DirectResultTest, EndsTheDirectlyLaunchedMissionAfterFiveSeconds) {
  const bool win = GetParam();
  directWin = win;
  directLost = !win;
  BuildScene(/*directLaunch=*/true, kDocks);
  // 4.9 s stays below the five seconds and the next 0.2 s passes them, so the frame on which the
  // result falls is left open.
  RunSeconds(4.9f);
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
  RunSeconds(0.2f);
  EXPECT_EQ(Config::Step, win ? Config::stepWinMission : Config::stepFinFailed);
}

// Bool() supplies false and true, so the test runs once for each ending.
INSTANTIATE_TEST_SUITE_P(WinOrLost, DirectResultTest, ::testing::Bool());

TEST_F(ManageMissionTest, TheRefuelStopShowsItsNoticeFor1point8Seconds) {
  BuildScene();
  Debug::TakeCaptured();
  manager->LoadingRefuel();
  const std::vector<std::string> log = Debug::TakeCaptured();
  EXPECT_NE(std::find(log.begin(), log.end(), "加油"), log.end());
  EXPECT_EQ(Config::Step, Config::stepRefuel);
  EXPECT_FALSE(Config::showGUI);
  EXPECT_FLOAT_EQ(body->drag(), 0.5f);
  // The notice is looked up only after a frame has run. From there 1.7 s is still inside its 1.8
  // s, and another 0.2 s is past it.
  RunFrames(1);
  EXPECT_NE(GameObject::Find("NoFuel"), nullptr);
  RunSeconds(1.7f);
  EXPECT_NE(GameObject::Find("NoFuel"), nullptr);
  RunSeconds(0.2f);
  EXPECT_EQ(GameObject::Find("NoFuel"), nullptr);
}

TEST_F(ManageMissionTest, TheMissionListOpensAndClosesWithAClick) {
  BuildScene();
  Audio::TakeStartedSounds();
  manager->onClickMissionsShow();
  EXPECT_EQ(Config::Step, Config::stepShowMissions);
  manager->onClickMissionsHide();
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
  EXPECT_EQ(Audio::TakeStartedSounds(),
            (std::vector<std::string>{"Sounds/Button", "Sounds/Button"}));
}

// Opening needs both a driving step and mission step mstepNone. Rows two and three share
// stepInGame and differ only in the mission step; the last row shows that a pause in free ride is
// refused as well.
TEST_F(ManageMissionTest, TheListOpensFromFreeRideOnlyAndANewMissionClearsAnyTrackStillAlive) {
  BuildScene();
  struct Case {
    int step;
    int missionStep;
    bool opens;
  } cases[] = {{Config::stepInGameButNotReady, Config::mstepNone, true},
               {Config::stepInGame, Config::mstepNone, true},
               {Config::stepInGame, Config::mstepInGame, false},
               {Config::stepLoadingMission, Config::mstepLoading, false},
               {Config::stepWinMission, Config::mstepEnd, false},
               {Config::stepFinFailed, Config::mstepInGame, false},
               {Config::stepPause, Config::mstepNone, false}};
  for (const Case& c : cases) {
    Config::Step = c.step;
    Config::MissionStep = c.missionStep;
    manager->onClickMissionsShow();
    EXPECT_EQ(Config::Step, c.opens ? Config::stepShowMissions : c.step)
        << "step " << c.step << ", mission step " << c.missionStep;
  }

  // Before, a mission chosen over a running one left the old track alive,
  // whose clock then ended the new mission.
  Config::Step = Config::stepInGameButNotReady;
  Config::MissionStep = Config::mstepNone;
  const std::string first = ManageMission::MissionContentName((*Config::AllMissions)[0]->spotId);
  const std::string second = ManageMission::MissionContentName((*Config::AllMissions)[1]->spotId);
  // With equal names the lookups below could not tell the old track from the new one.
  ASSERT_NE(first, second);
  Launch(1);
  ASSERT_NE(GameObject::Find(first), nullptr);
  // Mission 1 is still running here. Prepare calls PreLaunchMission directly and so bypasses the
  // list, which would have refused to open; the preparation itself has to clear the old track.
  Prepare(2);
  EXPECT_EQ(GameObject::Find(first), nullptr) << "the old track is gone";
  manager->onClickLaunchMission();
  RunFrames(1);
  EXPECT_EQ(GameObject::Find(first), nullptr);
  EXPECT_NE(GameObject::Find(second), nullptr);
  EXPECT_EQ(FindObjectsOfType<ContentProbe>(true).size(), 1u) << "one track alive";
}

TEST_F(ManageMissionTest, SpotLookupAndBadPreparationsAreSafe) {
  BuildScene();
  EXPECT_EQ(manager->GetStartMissionFromSpotId(kPark), park);
  EXPECT_EQ(manager->GetStartMissionFromSpotId(7), docks) << "unknown spots give the first";
  // The catalogue has four records, so 0, 5 and -1 lie outside it. A refused preparation must
  // leave the step untouched, as must a null spot.
  for (int id : {0, 5, -1}) {
    manager->PreLaunchMission(docks, id);
    EXPECT_EQ(Config::Step, Config::stepInGameButNotReady) << id;
  }
  manager->PreLaunchMission(nullptr, 1);
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
}

// With one argument the spot comes from the mission's record, so "2" leads to the hills. With two,
// the first names the spot and overrides the record: mission 1 belongs to the docks but is
// prepared at the park, spot 93.
TEST_F(ManageMissionTest, ScriptsReachTheOperations) {
  BuildScene();
  EXPECT_EQ(OperationRegistry::Call("ManageMission.PreLaunchMission", {"2"}), "");
  EXPECT_EQ(Config::currentMISSION->Id, 2);
  EXPECT_EQ(manager->currentMissionStart.get(), hills);
  EXPECT_EQ(OperationRegistry::Call("ManageMission.onClickLaunchMission", {}), "");
  EXPECT_EQ(Config::MissionStep, Config::mstepInGame);
  EXPECT_EQ(OperationRegistry::Call("ManageMission.onClickAbortMission", {}), "");
  EXPECT_EQ(OperationRegistry::Call("ManageMission.PreLaunchMission", {"93", "1"}), "");
  EXPECT_EQ(manager->currentMissionStart.get(), park);
  // A number outside the catalogue and a text that is no number both give a non-empty answer,
  // which is how an operation reports failure.
  EXPECT_NE(OperationRegistry::Call("ManageMission.PreLaunchMission", {"9"}), "");
  EXPECT_NE(OperationRegistry::Call("ManageMission.PreLaunchMission", {"x"}), "");
  EXPECT_EQ(OperationRegistry::Call("ManageMission.SpawnCar", {"93"}), "");
  EXPECT_NEAR(CarPosition().z, 300, 0.5f);
}

}  // namespace
}  // namespace vantrel
