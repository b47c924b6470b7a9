// ManageMission: the life cycle of a mission in the driving scene, on the
// object "Missions" whose children are the tracks' start spots.
//
// It places the car for free driving, prepares a chosen catalogue mission
// at its track's start spot (step 8), launches it (the track content, the
// hidden traffic and scenery, the mission's top speed and camera angle) and
// ends it by a win, a loss, a retry or an abort. It also offers a refuel
// stop and opens and closes the mission list. The track content's own
// controller decides the win or the loss and calls WinMission or
// LostMission; the result screens are the front end's win and lost panels.
//
// Config::Step and Config::MissionStep move only through these operations
// (and the start of driving, and the pause), as the table below says:
//   scene start, free ride      SpawnCar                 5  0
//   list opened / closed        onClickMissionsShow/Hide 11 / 5
//   mission chosen              PreLaunchMission          8  1
//   start control (in step 8)   onClickLaunchMission      5  2
//   won                         WinMission                9  3
//   lost                        LostMission               6  unchanged
//   win closed                  onClickWinEndMission      5  0
//   retry                       RetryMission and callers  8  1
//   abort                       onClickAbortMission       5  0
//   refuel stop                 LoadingRefuel            10  unchanged
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class AudioSource;
class CameraMove;
class CarPhysics;
class OneMission;
class PlayerMove;
class Rigidbody;
class StartMission;
class Terrain;

class ManageMission : public Component {
 public:
  // The name of a track's content object, "M" + spotId + "-prefab"; its
  // resource is "mission/" + that name.
  static std::string MissionContentName(int spotId);

  std::vector<Ref<StartMission>> allMission;
  Ref<StartMission> currentMissionStart;
  Quaternion lastRot;
  Vector3 lastPos;
  Ref<CameraMove> myCam;
  // The prefab created by the refuel stop; it removes itself (NoFuel).
  std::string NoFuelObj;
  int nbMissionFinished = 0;
  // The mission music: the track's controller starts it when driving
  // begins; the manager stops it at a win, a loss and when the mission is
  // cleared.
  Ref<AudioSource> audioMusic;
  // Test options: launch TestMission at scene start (its content is then
  // already in the scene), and win or lose it 5 s later.
  bool DirectLaunch = false;
  Ref<StartMission> TestMission;
  bool DontSpawnMission = false;
  bool DirectWin = false;
  bool DirectLost = false;
  bool DontSpawnCarPos = false;
  Ref<GameObject> TrafficCars;
  Ref<AudioSource> audioClic;
  float old_speed = 0;

  void Awake() override;
  void Start() override;

  // The first start spot whose ID is `spot`, else the first one (null only
  // when the manager has no spot at all).
  StartMission* GetStartMissionFromSpotId(int spot) const;
  // Prepares catalogue mission `initMissionID` (1-based) at `thisMission`.
  // Refused, with a log line, for an id outside the catalogue or without a
  // spot.
  void PreLaunchMission(StartMission* thisMission, int initMissionID);
  void LaunchLoadingMission();
  // Starts the prepared mission; does nothing unless a mission is being
  // prepared (step 8). A preparation still pending is completed first.
  void onClickLaunchMission();
  // Places the car for free driving: at the saved pose with `spawnLastPos`,
  // else at `spawn`'s respawn point, else at the nearest spot's.
  void SpawnCar(StartMission* spawn, bool spawnLastPos);
  void SetupMission(bool setup);
  void ClearMission();
  void WinMission();
  void onClickWinEndMission();
  void LostMission();
  // Clears the mission, prepares it again and shows the loading screen,
  // whose start control launches it.
  void RetryMission();
  void onClickRetryMission();
  void onClickRetryingMission();
  void onClickLostEndRetry();
  void onClickAbortMission();
  void onClickLostEndAbort();
  void LoadingRefuel();
  void onClickMissionsShow();
  void onClickMissionsHide();

  // True between PreLaunchMission and its LaunchLoadingMission.
  bool preparationPending() const;

  // The world's limit: a car beyond kWorldLimit metres from the centre in x
  // or z, or more than kBelowGround under the terrain surface, has left the
  // world (the push-back volumes at the edge did not hold it).
  static constexpr float kWorldLimit = 1300;
  static constexpr float kBelowGround = 3;
  static bool OutsideWorld(Vector3 position);
  static bool OutsideWorld(Vector3 position, const Terrain* ground);
  // Puts an escaped car back with its speed zeroed: in a running mission at
  // its goal node, turned along the course; otherwise by SpawnCar.
  void PutCarBack();
  // While driving (steps 1 and 5), a car outside the world is put back.
  void Update() override;

 private:
  // The ground the world's limit measures against, found once: looking it
  // up scans every object, too much for every frame.
  Ref<Terrain> ground_;
  // The launch itself, without the step check (DirectLaunch uses it at
  // scene start, before any preparation).
  void Launch();
  // The first catalogue record of track `spotId`, else the first record.
  static std::shared_ptr<OneMission> FirstRecordOfSpot(int spotId);
  StartMission* NearestSpot(Vector3 carPosition) const;
  void PlaceCar(Vector3 position, Quaternion rotation);
  void StopCar();
  void SetCarDrag(float drag);
  void ResetCarPhysics();
  void ResetPlayerMove(bool turn);
  void ShowLoadingScreen(bool show);
  void HideResultPanels();
  void HookCar();

  Transform* carTransform() const;
  CarPhysics* carPhysics() const;
  PlayerMove* playerMove() const;
  Rigidbody* carBody() const;
};

// The refuel stop's notice object: it removes itself 1.8 s after it starts.
class NoFuel : public Component {
 public:
  static constexpr float kLifetime = 1.8f;
  void Start() override;
};

}  // namespace vantrel
