/*
 * Turns the course data into the "Missions" object of a driving scene and lets scripts drive it by
 * name. BuildMissions makes the root, a sound source on it, a music source on a child and one
 * StartMission per track, then adds the ManageMission that runs them. RegisterMissionManager is
 * the part done once per process: it registers the refuel notice under the same key that
 * BuildMissions hands to the manager, and binds the operations. The two operations that take
 * arguments check their text first and return a message instead of calling the manager when it
 * does not parse.
 */
#include "content/missions_scene.h"

#include <exception>
#include <string>

#include "content/track_data.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "state/config.h"
#include "state/one_mission.h"

namespace vantrel {

namespace {

// The pose goes in through the world setters after the parent is set, so a child of a moved and
// turned spot still lands on the data's world coordinates.
GameObject* PoseChild(Transform& parent, const std::string& name, const TrackPose& pose) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().setPosition(pose.position);
  go->transform().setRotation(pose.rotation());
  return go;
}

void BuildSpot(Transform& root, const TrackSpotData& data) {
  GameObject* go = GameObject::Create("StartMission" + std::to_string(data.id), &root);
  // The spot stands at its respawn point: the nearest-spot search measures
  // from here.
  go->transform().setPosition(data.respawn.position);
  go->transform().setRotation(data.respawn.rotation());
  auto* spot = go->AddComponent<StartMission>();
  spot->ID = data.id;
  spot->Desc = data.name;
  spot->Speed_M = data.speedM;
  spot->CamAngleY = data.camAngleY;
  // The spot itself already stands at the respawn pose, so this child coincides with it;
  // SpawnStart is the one that lies elsewhere.
  spot->ReSpawn = &PoseChild(go->transform(), "ReSpawn", data.respawn)->transform();
  spot->SpawnStart = &PoseChild(go->transform(), "SpawnStart", data.spawnStart)->transform();
  for (const std::string& name : data.hideObjects) {
    // The lookup is by name in the current scene, so the scenery must exist by now. A name that is
    // not found costs only a warning; the spot is still built with the rest of its list.
    if (GameObject* hidden = GameObject::Find(name)) {
      spot->HideObject_M.emplace_back(hidden);
    } else {
      Debug::LogWarning("missions: spot " + std::to_string(data.id) + " hides \"" + name +
                        "\", which the scene does not have");
    }
  }
}

GameObject* MakeNoFuel() {
  GameObject* go = GameObject::Create("NoFuel");
  go->AddComponent<NoFuel>();
  return go;
}

using Args = OperationRegistry::Args;

// The text as a whole number, all of it.
bool ParseInt(const std::string& text, int& out) {
  try {
    // stoi stops at the first character that is no digit, so "12x" gives 12 with used 2 against a
    // size of 3 and is refused. By then out has been written: use it only when the result is true.
    // Empty or overflowing text throws and leaves out alone.
    size_t used = 0;
    out = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

void BindOperations() {
  using M = ManageMission;
  const char* type = "ManageMission";
  // The pairs form one initializer list, so each must have the same type: a member added here has
  // to take no arguments and return what the others return.
  for (auto [name, action] : {
           std::pair{"LaunchLoadingMission", &M::LaunchLoadingMission},
           std::pair{"onClickLaunchMission", &M::onClickLaunchMission},
           std::pair{"ClearMission", &M::ClearMission},
           std::pair{"WinMission", &M::WinMission},
           std::pair{"onClickWinEndMission", &M::onClickWinEndMission},
           std::pair{"LostMission", &M::LostMission},
           std::pair{"RetryMission", &M::RetryMission},
           std::pair{"onClickRetryMission", &M::onClickRetryMission},
           std::pair{"onClickRetryingMission", &M::onClickRetryingMission},
           std::pair{"onClickLostEndRetry", &M::onClickLostEndRetry},
           std::pair{"onClickAbortMission", &M::onClickAbortMission},
           std::pair{"onClickLostEndAbort", &M::onClickLostEndAbort},
           std::pair{"LoadingRefuel", &M::LoadingRefuel},
           std::pair{"onClickMissionsShow", &M::onClickMissionsShow},
           std::pair{"onClickMissionsHide", &M::onClickMissionsHide},
       })
    OperationRegistry::BindNoArgs<M>(type, name, action);

  // PreLaunchMission MISSION, or SPOT MISSION: without a spot, the track of
  // the mission's catalogue record.
  OperationRegistry::Bind<M>(type, "PreLaunchMission", [](M& m, const Args& a) -> std::string {
    const char* usage = "usage: ManageMission.PreLaunchMission [SPOT] MISSION";
    if (a.empty() || a.size() > 2) return usage;
    int mission = 0;
    int spot = 0;
    if (!ParseInt(a.back(), mission)) return usage;
    const MissionListPtr all = Config::AllMissions;
    // Missions count from 1, and this check is what makes the index mission - 1 below valid. A
    // catalogue that is not loaded gives the same message as a number out of range.
    if (!all || mission < 1 || mission > static_cast<int>(all->size()))
      return "no mission " + a.back();
    if (a.size() == 2) {
      if (!ParseInt(a[0], spot)) return usage;
    } else {
      // With "12" alone, the record at index 11 supplies the spot; with "3 12" the spot is 3 and
      // the record's own spot is not consulted.
      spot = (*all)[mission - 1]->spotId;
    }
    StartMission* start = m.GetStartMissionFromSpotId(spot);
    if (!start) return "the scene has no start spot";
    m.PreLaunchMission(start, mission);
    return "";
  });
  // SpawnCar [SPOT|last]: the nearest spot, a given spot, or the saved pose.
  OperationRegistry::Bind<M>(type, "SpawnCar", [](M& m, const Args& a) -> std::string {
    if (a.empty()) {
      m.SpawnCar(nullptr, false);
      return "";
    }
    // Tested before the number, since ParseInt would refuse the word.
    if (a.size() == 1 && a[0] == "last") {
      m.SpawnCar(nullptr, true);
      return "";
    }
    int spot = 0;
    if (a.size() != 1 || !ParseInt(a[0], spot)) return "usage: ManageMission.SpawnCar [SPOT|last]";
    m.SpawnCar(m.GetStartMissionFromSpotId(spot), false);
    return "";
  });
}

}  // namespace

void BuildMissions() {
  GameObject* root = GameObject::Create("Missions");
  auto* chosen = root->AddComponent<AudioSource>();
  chosen->clip = Resources::Load<AudioClip>(kMissionChosenSound);

  GameObject* musicObject = GameObject::Create("audioMusic", &root->transform());
  auto* music = musicObject->AddComponent<AudioSource>();
  music->clip = Resources::Load<AudioClip>(kMissionMusic);
  music->loop = true;

  for (const TrackSpotData& data : TrackSpots()) BuildSpot(root->transform(), data);

  // Added last: the manager collects its spots when it wakes, which may be
  // at once when no build is open.
  auto* manager = root->AddComponent<ManageMission>();
  // This is a prefab name, not an object. Both fields are set after the component is added, so the
  // manager's waking code cannot count on them.
  manager->NoFuelObj = kNoFuelPrefab;
  manager->audioMusic = music;
}

void RegisterMissionManager() {
  static bool registered = false;
  // The flag outlives the scene, so building a scene again does not bind the operations twice.
  if (registered) return;
  registered = true;
  Resources::RegisterPrefab(kNoFuelPrefab, MakeNoFuel);
  BindOperations();
}

}  // namespace vantrel
