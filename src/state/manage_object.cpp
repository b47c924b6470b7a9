/*
 * Shows or hides four kinds of marked objects by their distance from a reference point. Awake
 * fills the lists and looks up the camera once; if there is none and player is not set later,
 * Update does nothing. The lists hold references, so each marker is resolved again before use.
 */
#include "state/manage_object.h"

#include "state/config.h"
#include "state/utils.h"

namespace vantrel {

namespace {

template <class T>
std::vector<Ref<T>> Collect() {
  std::vector<Ref<T>> refs;
  for (T* marker : FindObjectsOfType<T>(true)) refs.emplace_back(marker);
  return refs;
}

// Switching only on a change keeps the refresh from re-running every
// object's enable callbacks once a second.
void Show(GameObject& go, bool visible) {
  if (go.activeSelf() != visible) go.SetActive(visible);
}

}  // namespace

void ManageObject::Awake() {
  if (GameObject* camera = GameObject::Find("Main Camera")) player = &camera->transform();
  allObjects = Collect<DistanceObject>();
  allObjectsTrack = Collect<DistanceObjectTrack>();
  allObjectsMini = Collect<DistanceObjectMini>();
  allObjectsMission = Collect<DistanceObjectMission>();
}

void ManageObject::Update() {
  if (!Config::refreshObjectQuality) return;
  Transform* reference = player.get();
  if (!reference) return;
  Refresh(reference->position());
}

void ManageObject::Refresh(Vector3 reference) {
  const float limit = Config::ObjectDistance;
  for (const Ref<DistanceObject>& marker : allObjects)
    if (DistanceObject* m = marker.get())
      Show(m->gameObject(), Utils::DistanceFast(reference, m->transform().position()) <= limit);
  // Mini markers vanish at a third of the range: with Config::ObjectDistance at 500 they show up
  // to about 166.7, ordinary markers up to 500.
  for (const Ref<DistanceObjectMini>& marker : allObjectsMini)
    if (DistanceObjectMini* m = marker.get())
      Show(m->gameObject(), Utils::DistanceFast(reference, m->transform().position()) <= limit / 3);
  // Track markers carry their own range, so the quality setting does not move it.
  for (const Ref<DistanceObjectTrack>& marker : allObjectsTrack)
    if (DistanceObjectTrack* m = marker.get())
      Show(m->gameObject(),
           Utils::DistanceFast(reference, m->transform().position()) <= m->DistanceMax);
  // During a mission step the mission markers keep the state they have, as a distance test would
  // override it. Loops that must run in every step belong above this return.
  if (Config::MissionStep != Config::mstepNone) return;
  for (const Ref<DistanceObjectMission>& marker : allObjectsMission)
    if (DistanceObjectMission* m = marker.get())
      Show(m->gameObject(), Utils::DistanceFast(reference, m->transform().position()) <= limit);
}

}  // namespace vantrel
