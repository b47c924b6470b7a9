// ManageObject: switches the marked scenery (distance_objects.h) on and off
// around the main camera, once per visibility refresh (the frame in which
// Config::refreshObjectQuality is set), by the ground distance
// Utils::DistanceFast.
//
// The markers are collected when the manager is created, so the scene puts
// them in place first. A marker destroyed since then is skipped.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "state/distance_objects.h"

namespace vantrel {

class ManageObject : public Component {
 public:
  // The reference point: the "Main Camera" object.
  Ref<Transform> player;
  std::vector<Ref<DistanceObject>> allObjects;
  std::vector<Ref<DistanceObjectTrack>> allObjectsTrack;
  std::vector<Ref<DistanceObjectMini>> allObjectsMini;
  std::vector<Ref<DistanceObjectMission>> allObjectsMission;

  void Awake() override;
  void Update() override;

  // Applies the distances from `reference` now (the refresh frame's work).
  void Refresh(Vector3 reference);
};

}  // namespace vantrel
