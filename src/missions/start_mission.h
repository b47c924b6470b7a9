// StartMission: one track's start spot in the driving scene, a child of the
// mission manager's object "Missions". It says where the car respawns in
// free driving near this track, where it is put when a mission on the track
// is launched, and what the mission changes while it runs.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class StartMission : public Component {
 public:
  // Track number, matched against the catalogue records' spotId.
  int ID = 1;
  std::string Desc;
  // Scenery switched off while a mission on this track runs.
  std::vector<Ref<GameObject>> HideObject_M;
  // The car's top speed (km/h) during the mission; 0 keeps the car's own.
  float Speed_M = 0;
  // The chase camera's default angle during the mission; 0 keeps it.
  float CamAngleY = 0;
  // Where the car is put when it respawns at this spot in free driving.
  Ref<Transform> ReSpawn;
  // Where the car is put when a mission on this track is launched.
  Ref<Transform> SpawnStart;
};

}  // namespace vantrel
