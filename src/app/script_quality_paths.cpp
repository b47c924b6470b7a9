/*
 * Registers two read-only script paths that report graphics quality and frame rate. Each reader
 * finds its object in the scene, collects the values into one JSON object, and then returns the
 * whole object or the single field asked for. Nothing is cached between reads, so each read shows
 * the state at that moment.
 */
#include "app/script_quality_paths.h"

#include "app/script_paths.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/services/traffic.h"
#include "state/config.h"
#include "state/config_fields.h"
#include "state/distance_objects.h"
#include "state/fps.h"
#include "state/manage_quality.h"

namespace vantrel {

namespace {

// Counts by each object's own active flag, so one that is switched on beneath a switched-off
// parent still counts as shown. The search is asked to include inactive objects, without which the
// hidden count would stay at zero.
template <class T>
nlohmann::json CountShown() {
  int shown = 0, hidden = 0;
  for (T* marker : FindObjectsOfType<T>(true))
    ++(marker->gameObject().activeSelf() ? shown : hidden);
  return {{"shown", shown}, {"hidden", hidden}};
}

// What the quality manager set, read from the objects it configures, so a
// script sees the effect rather than the manager's own copy.
PathValue ReadQuality(const std::string& field) {
  const ManageQuality* q = FindObjectOfType<ManageQuality>(true);
  if (!q) return PathValue::Fail("no quality manager in this scene");
  nlohmann::json all;
  all["isInCity"] = q->isInCity;
  all["objectDistance"] = FloatToJson(Config::ObjectDistance);
  all["treeDistance"] = FloatToJson(q->TreeDistance);
  all["treeBillboard"] = FloatToJson(q->TreeBillboard);
  all["treeFade"] = FloatToJson(q->TreeFadeBillboard);
  // The camera, terrain and traffic fields exist only when the manager has those objects. Asking
  // for one of them otherwise fails as an unknown field instead of reading as null.
  if (const Camera* cam = q->mainCamera.get()) {
    all["farPlane"] = FloatToJson(cam->farClipPlane);
    nlohmann::json cull = nlohmann::json::array();
    for (float d : cam->layerCullDistances) cull.push_back(FloatToJson(d));
    all["layerCull"] = cull;
    // The three distances for small, medium and large objects, picked out of the full layer list
    // so that a script need not know the layer numbers.
    all["cull"] = {FloatToJson(cam->layerCullDistances[ManageQuality::kLayerSmall]),
                   FloatToJson(cam->layerCullDistances[ManageQuality::kLayerMedium]),
                   FloatToJson(cam->layerCullDistances[ManageQuality::kLayerLarge])};
    all["spherical"] = cam->layerCullSpherical;
    all["vertexLit"] = cam->renderingPath == Camera::RenderingPath::VertexLit;
    all["shadowMapSize"] = cam->shadowMapSize;
  }
  // The first terrain stands for the whole list; differences between terrains do not show here.
  if (const Terrain* t = q->allTerrain.empty() ? nullptr : q->allTerrain.front().get()) {
    all["pixelError"] = FloatToJson(t->heightmapPixelError);
    all["baseMapDistance"] = FloatToJson(t->basemapDistance);
    all["grassDistance"] = FloatToJson(t->detailObjectDistance);
    all["grassDensity"] = t->terrainData ? FloatToJson(t->terrainData->detailDensity) : nullptr;
  }
  if (const TrafficSpawner* s = q->myFTS.get()) {
    all["trafficCars"] = s->carCount();
    all["trafficNear"] = FloatToJson(s->nearRange);
  }
  all["objects"] = CountShown<DistanceObject>();
  all["mini"] = CountShown<DistanceObjectMini>();
  all["track"] = CountShown<DistanceObjectTrack>();
  all["mission"] = CountShown<DistanceObjectMission>();
  if (field.empty()) return PathValue::Ok(all);
  if (!all.contains(field)) return PathValue::Fail("no such quality field: " + field);
  return PathValue::Ok(all[field]);
}

// Reports the time scale and the audio pause beside the probe's own counters, so one read shows
// whether the game is halted while the dialog is up.
PathValue ReadFps(const std::string& field) {
  const Fps* fps = FindObjectOfType<Fps>(true);
  if (!fps) return PathValue::Fail("no frame-rate probe in this scene");
  const nlohmann::json all = {{"nbFPS", fps->nbFPS},
                              {"currentFPS", fps->currentFPS},
                              {"countLowFps", fps->countLowFps},
                              {"dialog", fps->dialogShown()},
                              {"timeScale", FloatToJson(Time::timeScale())},
                              {"audioPaused", AudioListener::pause()}};
  if (field.empty()) return PathValue::Ok(all);
  if (!all.contains(field)) return PathValue::Fail("no such Fps field: " + field);
  return PathValue::Ok(all[field]);
}

}  // namespace

void RegisterQualityPaths() {
  RegisterPathRoot("quality", ReadQuality);
  RegisterPathRoot("fps", ReadFps);
}

}  // namespace vantrel
