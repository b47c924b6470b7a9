/*
 * Takes a mission from its preparation through the start line and the drive to its result, then to
 * a retry or back to free ride. Config::Step and Config::MissionStep hold the state that the
 * methods test and set; Config::currentMISSION and currentMissionStart name the chosen record and
 * its spot. PreLaunchMission or RetryMission prepares, Launch places the car and applies the
 * spot's overrides, and WinMission or LostMission ends the run. ClearMission has to undo the
 * overrides before the next Launch. During waiting and driving, Update returns a car that has left
 * the world.
 */
#include "missions/manage_mission.h"

#include <algorithm>
#include <cmath>

#include "car/car_physics.h"
#include "car/track_main.h"
#include "car/track_node.h"
#include "controls/camera_move.h"
#include "controls/player_move.h"
#include "missions/loading_mission_gui.h"
#include "missions/start_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "state/config.h"
#include "state/one_mission.h"
#include "state/panel_directory.h"
#include "state/utils.h"

namespace vantrel {

namespace {
// Ten times the normal drag: the car slows down while a screen is up.
constexpr float kStoppingDrag = 0.5f;
constexpr float kPreparationSeconds = 1.0f;
constexpr float kDirectResultSeconds = 5.0f;
// The scheduling, the cancelling and the pending test find the call by this name, so they must
// share it.
constexpr const char* kLaunchLoading = "LaunchLoadingMission";
}  // namespace

// Spot 3 gives "M3-prefab". Launch loads that resource from "mission/" and gives the instance the
// same name, by which ClearMission and PreLaunchMission find it again.
std::string ManageMission::MissionContentName(int spotId) {
  return "M" + std::to_string(spotId) + "-prefab";
}

// ---------------------------------------------------------------- the car

Transform* ManageMission::carTransform() const {
  MyPlayerManager* player = Config::MyPlayer.get();
  return player ? &player->transform() : nullptr;
}

CarPhysics* ManageMission::carPhysics() const {
  MyPlayerManager* player = Config::MyPlayer.get();
  if (!player) return nullptr;
  // The player's stored reference comes first; the component lookup stands in while it is unset.
  if (CarPhysics* car = player->carPhysics.get()) return car;
  return player->GetComponent<CarPhysics>();
}

PlayerMove* ManageMission::playerMove() const {
  MyPlayerManager* player = Config::MyPlayer.get();
  if (!player) return nullptr;
  if (PlayerMove* move = player->playerMove.get()) return move;
  return player->GetComponent<PlayerMove>();
}

Rigidbody* ManageMission::carBody() const {
  MyPlayerManager* player = Config::MyPlayer.get();
  return player ? player->GetComponent<Rigidbody>() : nullptr;
}

void ManageMission::PlaceCar(Vector3 position, Quaternion rotation) {
  if (Rigidbody* body = carBody()) {
    // The body teleports with its object; setting the object alone would be
    // undone by the next physics step.
    body->setRotation(rotation);
    body->setPosition(position);
  } else if (Transform* car = carTransform()) {
    car->setRotation(rotation);
    car->setPosition(position);
  }
}

void ManageMission::StopCar() {
  if (Rigidbody* body = carBody()) {
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
  }
}

void ManageMission::SetCarDrag(float drag) {
  if (Rigidbody* body = carBody()) body->setDrag(drag);
}

void ManageMission::ResetCarPhysics() {
  if (CarPhysics* car = carPhysics()) car->ResetPhysics();
}

void ManageMission::ResetPlayerMove(bool turn) {
  if (PlayerMove* move = playerMove()) move->Reset(turn);
}

void ManageMission::HookCar() {
  // The car's fall into the water ends in this manager's loss.
  if (CarPhysics* car = carPhysics()) {
    // The callback holds a Ref instead of a bare pointer, so a fall reported after this manager is
    // gone finds null and does nothing.
    Ref<ManageMission> self(this);
    car->lostMission = [self] {
      if (ManageMission* manager = self.get()) manager->LostMission();
    };
  }
}

void ManageMission::HideResultPanels() {
  // A retry, an abort or driving on leaves the result behind: its panel must
  // not cover the loading screen or the drive.
  PanelDirectory::HidePanel("WinPanel");
  PanelDirectory::HidePanel("LostPanel");
}

void ManageMission::ShowLoadingScreen(bool show) {
  if (LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true))
    screen->showLoadingMission(show, 0);
}

// ---------------------------------------------------------------- scene start

void ManageMission::Awake() {
  Config::myMissionManager = this;
  if (GameObject* click = GameObject::Find("ClicButton"))
    audioClic = click->GetComponent<AudioSource>();
  allMission.clear();
  // The order of this list matters: its first live entry is what GetStartMissionFromSpotId falls
  // back to.
  for (StartMission* spot : gameObject().GetComponentsInChildren<StartMission>(true))
    allMission.emplace_back(spot);
  if (GameObject* camera = GameObject::Find("Main Camera"))
    myCam = camera->GetComponent<CameraMove>();
  HookCar();
}

void ManageMission::Start() {
  TrafficCars = GameObject::Find("TrafficCarsContainer");
  // Awake may have run before the player was registered, in which case HookCar did nothing.
  // Hooking twice only replaces the callback.
  HookCar();
  // A direct launch skips the preparation and the loading screen, and Launch then creates no track
  // content. The optional win or loss is scheduled to come 5 s later.
  if (DirectLaunch) {
    currentMissionStart = TestMission ? TestMission.get() : GetStartMissionFromSpotId(0);
    if (StartMission* spot = currentMissionStart.get())
      Config::currentMISSION = FirstRecordOfSpot(spot->ID);
    if (DirectWin)
      Invoke(
          "WinMission", [this] { WinMission(); }, kDirectResultSeconds);
    if (DirectLost)
      Invoke(
          "LostMission", [this] { LostMission(); }, kDirectResultSeconds);
    Launch();
  } else if (!DontSpawnCarPos && !DontSpawnMission) {
    SpawnCar(nullptr, false);
  }
}

// ---------------------------------------------------------------- spots

StartMission* ManageMission::GetStartMissionFromSpotId(int spot) const {
  StartMission* first = nullptr;
  for (const Ref<StartMission>& ref : allMission) {
    StartMission* candidate = ref.get();
    if (!candidate) continue;
    if (!first) first = candidate;
    if (candidate->ID == spot) return candidate;
  }
  // With spots 3 and 5, asking for 5 returns the second and asking for 7 returns spot 3. The
  // result is null only when no live spot is left.
  return first;
}

StartMission* ManageMission::NearestSpot(Vector3 carPosition) const {
  // The first spot wins ties, and stands in when every spot is 10 km or
  // more away.
  StartMission* best = GetStartMissionFromSpotId(0);
  float bestDistance = 10000;
  for (const Ref<StartMission>& ref : allMission) {
    StartMission* spot = ref.get();
    if (!spot) continue;
    const float d = Utils::DistanceFast(spot->transform().position(), carPosition);
    // The strict comparison keeps the earlier spot: for measured values of 300, 120 and 120 the
    // second one is chosen.
    if (d < bestDistance) {
      bestDistance = d;
      best = spot;
    }
  }
  return best;
}

std::shared_ptr<OneMission> ManageMission::FirstRecordOfSpot(int spotId) {
  const MissionListPtr all = Config::AllMissions;
  if (!all || all->empty()) return nullptr;
  for (const auto& record : *all)
    if (record && record->spotId == spotId) return record;
  // A spot without a record of its own gets the first record of the list, whatever spot that one
  // belongs to.
  return all->front();
}

// ---------------------------------------------------------------- free driving

void ManageMission::SpawnCar(StartMission* spawn, bool spawnLastPos) {
  Transform* car = carTransform();
  bool placed = false;
  Vector3 position;
  Quaternion rotation;
  if (spawnLastPos) {
    position = lastPos;
    rotation = lastRot;
    placed = true;
  } else {
    // Without a car the nearest spot is measured from the world's origin.
    StartMission* spot = spawn ? spawn : NearestSpot(car ? car->position() : Vector3::zero());
    if (Transform* respawn = spot ? spot->ReSpawn.get() : nullptr) {
      position = respawn->position();
      rotation = respawn->rotation();
      placed = true;
    }
  }
  // Without any start spot the car stays where it is, but the free ride
  // starts all the same.
  if (placed) {
    PlaceCar(position, rotation);
    if (CameraMove* cam = myCam.get()) cam->currentHeight = position.y + 20;
  }
  if (CarPhysics* physics = carPhysics()) physics->ReleaseDrifts();
  Config::refreshObjectQualityTime = 999;
  Config::Step = Config::stepInGameButNotReady;
  Config::MissionStep = Config::mstepNone;
  ResetPlayerMove(false);
  Config::showGUI = true;
  // PlaceCar changes only the pose, so the speed the car arrived with is cleared here.
  StopCar();
}

// ---------------------------------------------------------------- preparation and launch

void ManageMission::PreLaunchMission(StartMission* thisMission, int initMissionID) {
  const MissionListPtr all = Config::AllMissions;
  // Mission ids count from 1: with 12 records, 1 to 12 are accepted and id 1 reads index 0. A
  // refusal returns before any state changes, and ItemMission relies on that when it checks
  // Config::Step after the call.
  if (!all || initMissionID < 1 || initMissionID > static_cast<int>(all->size())) {
    Debug::LogWarning("ManageMission: no mission " + std::to_string(initMissionID) + " to prepare");
    return;
  }
  if (!thisMission) {
    Debug::LogWarning("ManageMission: no start spot for mission " + std::to_string(initMissionID));
    return;
  }
  // A track still alive would go on timing its own race and end the new one.
  for (const Ref<StartMission>& spot : allMission)
    if (const StartMission* s = spot.get())
      if (GameObject* content = GameObject::Find(MissionContentName(s->ID)))
        Object::Destroy(content);
  SetCarDrag(kStoppingDrag);
  Config::showGUI = false;
  Config::MissionStep = Config::mstepLoading;
  Config::Step = Config::stepLoadingMission;
  if (auto* own = GetComponent<AudioSource>()) own->Play();
  currentMissionStart = thisMission;
  Config::currentMISSION = (*all)[initMissionID - 1];
  ResetPlayerMove(false);
  // Preparing again restarts the one-second wait instead of leaving two calls scheduled.
  CancelInvoke(kLaunchLoading);
  Invoke(
      kLaunchLoading, [this] { LaunchLoadingMission(); }, kPreparationSeconds);
  // This pose is provisional, as the car may still be rolling; LaunchLoadingMission stores it
  // again at the end of the wait.
  if (Transform* car = carTransform()) {
    lastRot = car->rotation();
    lastPos = car->position();
  }
}

// Ends the preparation by resetting the car and storing its pose. It runs from the timer, from a
// start press that comes before the timer, or directly on a retry, which has no wait.
void ManageMission::LaunchLoadingMission() {
  ResetCarPhysics();
  if (Transform* car = carTransform()) {
    lastRot = car->rotation();
    lastPos = car->position();
  }
}

bool ManageMission::preparationPending() const { return IsInvoking(kLaunchLoading); }

void ManageMission::onClickLaunchMission() {
  // Only a prepared mission starts: a stray press of the start control in
  // any other step must not drop track content into the drive.
  if (Config::Step != Config::stepLoadingMission) return;
  // A start press within the one-second wait completes the preparation now. Left scheduled, the
  // call would fire after Launch, reset the car at the start line and store that place as the last
  // pose.
  if (preparationPending()) {
    CancelInvoke(kLaunchLoading);
    LaunchLoadingMission();
  }
  Launch();
}

// Needs currentMissionStart and Config::currentMISSION to be set. A spot without a start transform
// leaves the car where it is, but the mission starts all the same.
void ManageMission::Launch() {
  StartMission* spot = currentMissionStart.get();
  if (Transform* start = spot ? spot->SpawnStart.get() : nullptr) {
    PlaceCar(start->position(), start->rotation());
    if (CameraMove* cam = myCam.get()) cam->currentHeight = start->position().y + 10;
  }
  // The car waits at the start line at rest, whatever it was doing while
  // the mission was being prepared.
  StopCar();
  Config::refreshObjectQualityTime = 999;
  Config::Step = Config::stepInGameButNotReady;
  Config::MissionStep = Config::mstepInGame;
  Config::showGUI = true;
  if (!DirectLaunch && Config::currentMISSION) {
    const int spotId = Config::currentMISSION->spotId;
    // The instance is given the name without the "mission/" folder, because the later searches
    // look for exactly that name.
    if (GameObject* content = Resources::Instantiate("mission/" + MissionContentName(spotId)))
      content->setName(MissionContentName(spotId));
  }
  SetupMission(true);
}

// Applies the spot's overrides, or takes them back with false. Both calls must see the same
// currentMissionStart, or the wrong objects are shown again and the wrong speed condition is
// tested.
void ManageMission::SetupMission(bool setup) {
  CarPhysics* car = carPhysics();
  StartMission* spot = currentMissionStart.get();
  if (setup) {
    // Saved before the override below: with a top speed of 60 and a Speed_M of 40, 60 is kept and
    // later restored. A second setup without a clearing in between would save 40 instead.
    old_speed = car ? car->GetMaxspeed() : 0.0f;
    if (GameObject* traffic = TrafficCars.get())
      traffic->SetActive(Config::currentMISSION && Config::currentMISSION->traffic);
    if (spot)
      for (const Ref<GameObject>& hidden : spot->HideObject_M)
        if (GameObject* go = hidden.get()) go->SetActive(false);
    // Zero means that the spot has no speed of its own; the restoring branch tests the same
    // condition, so it touches the speed only where it was overridden.
    if (spot && spot->Speed_M != 0 && car) car->SetMaxspeed(spot->Speed_M);
    if (spot && spot->CamAngleY != 0)
      if (CameraMove* cam = myCam.get()) cam->AngleDefault = spot->CamAngleY;
    return;
  }
  if (spot)
    for (const Ref<GameObject>& hidden : spot->HideObject_M)
      if (GameObject* go = hidden.get()) go->SetActive(true);
  if (spot && spot->Speed_M != 0 && car) car->SetMaxspeed(old_speed);
  if (GameObject* traffic = TrafficCars.get()) traffic->SetActive(true);
  // The angle returns to the fixed value 8, not to the one found at setup.
  if (spot && spot->CamAngleY != 0)
    if (CameraMove* cam = myCam.get()) cam->AngleDefault = 8;
  if (AudioSource* music = audioMusic.get()) music->Stop();
}

void ManageMission::ClearMission() {
  // The overrides are taken back first, so this happens even when no mission record is set and
  // there is no content to look up.
  SetupMission(false);
  if (!Config::currentMISSION) return;
  if (GameObject* content = GameObject::Find(MissionContentName(Config::currentMISSION->spotId)))
    Object::Destroy(content);
}

// ---------------------------------------------------------------- results

void ManageMission::WinMission() {
  Config::Step = Config::stepWinMission;
  // mstepEnd still differs from mstepNone, so an abort from here is treated as leaving a mission
  // and clears it.
  Config::MissionStep = Config::mstepEnd;
  ResetPlayerMove(true);
  Config::showGUI = false;
  SetCarDrag(kStoppingDrag);
  if (AudioSource* music = audioMusic.get()) music->Stop();
  PanelDirectory::ShowPanel("WinPanel");
}

void ManageMission::onClickWinEndMission() {
  Debug::Log("ShowADOnPlay");
  HideResultPanels();
  ResetCarPhysics();
  ClearMission();
  Config::Step = Config::stepInGameButNotReady;
  Config::MissionStep = Config::mstepNone;
  Config::showGUI = true;
  // The zero vector stands for no forced position. A forced one is reset after use, so it applies
  // to one result only.
  if (Config::ForcePositionCopter != Vector3::zero()) {
    if (Transform* car = carTransform()) {
      PlaceCar(Config::ForcePositionCopter, car->rotation());
      if (CameraMove* cam = myCam.get()) cam->currentHeight = car->position().y + 30;
    }
    Config::ForcePositionCopter = Vector3::zero();
  }
  // Handled apart from the position, so either can be forced alone; the identity rotation stands
  // for none.
  if (Config::ForceRotationCopter != Quaternion::identity()) {
    if (Transform* car = carTransform()) PlaceCar(car->position(), Config::ForceRotationCopter);
    Config::ForceRotationCopter = Quaternion::identity();
  }
  Config::refreshObjectQualityTime = 999;
}

void ManageMission::LostMission() {
  SetCarDrag(kStoppingDrag);
  // MissionStep is left as it was: onClickLostEndRetry uses it to tell a lost mission, which is
  // retried, from a loss in free ride, which only respawns the car.
  Config::Step = Config::stepFinFailed;
  Config::showGUI = false;
  ResetPlayerMove(false);
  // A wrong-way countdown still running must not put the car back on the
  // course behind the result screen.
  if (CarPhysics* car = carPhysics()) car->UpdateWrongWay(false, Vector3::zero());
  if (AudioSource* music = audioMusic.get()) music->Stop();
  PanelDirectory::ShowPanel("LostPanel");
}

// ---------------------------------------------------------------- retry and abort

void ManageMission::RetryMission() {
  HideResultPanels();
  // The old track and overrides go before the next Launch, which would otherwise save the
  // mission's top speed as the normal one and create a second track.
  ClearMission();
  Config::MissionStep = Config::mstepLoading;
  Config::Step = Config::stepLoadingMission;
  CancelInvoke(kLaunchLoading);
  LaunchLoadingMission();
  ShowLoadingScreen(true);
}

void ManageMission::onClickRetryMission() {
  ResetCarPhysics();
  RetryMission();
}

void ManageMission::onClickRetryingMission() {
  Config::showGUI = false;
  ResetCarPhysics();
  ResetPlayerMove(false);
  RetryMission();
}

void ManageMission::onClickLostEndRetry() {
  ResetCarPhysics();
  if (Config::MissionStep != Config::mstepNone) {
    RetryMission();
  } else {
    SpawnCar(nullptr, false);
  }
}

void ManageMission::onClickAbortMission() {
  HideResultPanels();
  if (Config::Step == Config::stepLoadingMission) {
    // The preparation slowed the car down; it drives on normally.
    CancelInvoke();
    ResetCarPhysics();
    ShowLoadingScreen(false);
    SpawnCar(nullptr, false);
  } else if (Config::MissionStep != Config::mstepNone) {
    // The car returns to the mission's own spot instead of the nearest one. SpawnCar resets
    // MissionStep, but ClearMission works from the record and the spot, so it still finds what to
    // remove.
    SpawnCar(currentMissionStart.get(), false);
    ClearMission();
  } else {
    SpawnCar(nullptr, false);
  }
}

void ManageMission::onClickLostEndAbort() {
  // The abort resets the car physics only in its preparation branch, while a loss or a refuel stop
  // has raised the drag as well.
  ResetCarPhysics();
  onClickAbortMission();
}

// ---------------------------------------------------------------- refuel and the list

void ManageMission::LoadingRefuel() {
  Debug::Log("加油");
  Config::showGUI = false;
  // MissionStep is not touched, so giving up the stop can still tell whether a mission was on and
  // return to its spot.
  Config::Step = Config::stepRefuel;
  ResetPlayerMove(false);
  SetCarDrag(kStoppingDrag);
  if (!NoFuelObj.empty()) Resources::Instantiate(NoFuelObj);
}

void ManageMission::onClickMissionsShow() {
  // The list opens from free ride only (waiting or driving, no mission on):
  // a mission chosen over a running one would leave two tracks alive.
  const bool freeRide =
      Config::Step == Config::stepInGameButNotReady || Config::Step == Config::stepInGame;
  if (!freeRide || Config::MissionStep != Config::mstepNone) return;
  if (AudioSource* click = audioClic.get()) click->Play();
  Config::Step = Config::stepShowMissions;
}

void ManageMission::onClickMissionsHide() {
  if (AudioSource* click = audioClic.get()) click->Play();
  // The game goes back to waiting even if the car was driving when the list opened.
  Config::Step = Config::stepInGameButNotReady;
}

// ---------------------------------------------------------------- world's limit

bool ManageMission::OutsideWorld(Vector3 position) {
  return OutsideWorld(position, Terrain::activeTerrain());
}

bool ManageMission::OutsideWorld(Vector3 position, const Terrain* ground) {
  // The sides are tested separately, so the world is a square around the origin, and a car exactly
  // on the limit is still inside.
  if (std::fabs(position.x) > kWorldLimit || std::fabs(position.z) > kWorldLimit) return true;
  if (!ground) return false;
  // The sampled height is relative to the terrain object: with the terrain at 10 and a sample of 5
  // the surface lies at 15.
  const float surface = ground->GetPosition().y + ground->SampleHeight(position);
  return position.y < surface - kBelowGround;
}

void ManageMission::Update() {
  // In the other steps a screen or a result is up, and moving the car would also reset the step
  // and break that state.
  if (Config::Step != Config::stepInGame && Config::Step != Config::stepInGameButNotReady) return;
  const Transform* car = carTransform();
  if (!car) return;
  // The terrain is kept between frames and looked up again only when the reference is empty.
  if (!ground_) ground_ = Terrain::activeTerrain();
  if (OutsideWorld(car->position(), ground_.get())) PutCarBack();
}

// During a mission the car goes back to its current goal node and the mission runs on. Without a
// mission, a track or a goal it falls through to SpawnCar, which means free ride.
void ManageMission::PutCarBack() {
  if (Config::MissionStep == Config::mstepInGame) {
    const TrackMain* track = FindObjectOfType<TrackMain>();
    if (const Transform* goal = track ? track->goalNode.get() : nullptr) {
      // Along the course: towards the node after the goal, as the wrong-way
      // put-back faces the course; a last node keeps its own heading.
      Vector3 along = goal->forward();
      if (const TrackNode* node = goal->gameObject().GetComponent<TrackNode>())
        if (const Transform* next = node->nextNode.get())
          along = next->position() - goal->position();
      // Only the horizontal direction counts, so the car is not pitched on a slope.
      along.y = 0;
      // If the next node lies straight above or at the same place, say (0, 5, 0) away, nothing is
      // left after flattening and there is no direction to look along; the goal's own rotation is
      // used.
      const Quaternion facing =
          along.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(along) : goal->rotation();
      PlaceCar(goal->position() + Vector3::up(), facing);
      StopCar();
      Debug::Log("the car left the world and is put back on the course");
      return;
    }
  }
  Debug::Log("the car left the world and is put back at the nearest start");
  if (allMission.empty()) {
    // No start spot to go to (the course file could not be read): back
    // inside the limit, on the ground.
    if (Transform* car = carTransform()) {
      // The 60 units of margin keep the next Update from finding the car outside again.
      const float inside = kWorldLimit - 60;
      Vector3 p = car->position();
      p.x = std::clamp(p.x, -inside, inside);
      p.z = std::clamp(p.z, -inside, inside);
      const Terrain* ground = Terrain::activeTerrain();
      // Sampled after the clamping, so the height belongs to the new place; one unit is added to
      // set the car down from above the surface.
      p.y = (ground ? ground->GetPosition().y + ground->SampleHeight(p) : 0.0f) + 1;
      PlaceCar(p, car->rotation());
    }
  }
  // With no spots SpawnCar finds no place and keeps the position just set, but still stops the car
  // and resets the steps.
  SpawnCar(nullptr, false);
}

// The removal is timed from the object's own start, so LoadingRefuel does not have to keep track
// of what it creates.
void NoFuel::Start() { Object::Destroy(&gameObject(), kLifetime); }

}  // namespace vantrel
