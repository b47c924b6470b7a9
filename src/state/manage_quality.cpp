#include "state/manage_quality.h"

#include <cmath>
#include <sstream>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/services/traffic.h"
#include "state/config.h"
#include "state/utils.h"

namespace vantrel {

namespace {
float Interpolate(Vector2 lowHigh, float f) { return lowHigh.x + (lowHigh.y - lowHigh.x) * f; }
}  // namespace

float ManageQuality::FactorOf(int quality) {
  if (quality == -1) return 0;
  if (quality == 0) return 0.5f;
  return 1;
}

void ManageQuality::Awake() {
  // The first frame after creation is a refresh frame.
  Config::refreshObjectQualityTime = refreshObjectQualityHZ;
  if (allTerrain.empty())
    for (Terrain* t : FindObjectsOfType<Terrain>(true)) allTerrain.emplace_back(t);
  if (!mainCamera) mainCamera = Camera::main();
  Anisotropic = false;
  if (GameObject* centre = GameObject::Find("CityCenter"))
    cityCenter = centre->transform().position();
}

void ManageQuality::Start() {
  // Only -1 and 0 name the lower levels; any other stored number (a store
  // written by a newer build, or edited by hand) is high quality, so that no
  // value leaves the object distance unset and hides the whole city.
  if (Config::Quality != -1 && Config::Quality != 0) Config::Quality = 1;
  SetQuality(FactorOf(Config::Quality));
}

void ManageQuality::SetQuality(float f) {
  if (Config::DEBUG) {
    std::ostringstream line;
    line << "QUALITY : " << f;
    Debug::Log(line.str());
  }
  PixelError = Utils::QualityToV3(PixelError_C);
  BaseMapDistance = Utils::QualityToV3(BaseMapDistance_C);
  GrassDistance = Utils::QualityToV3(GrassDistance_C);
  CameraDistance = Utils::QualityToV3(CameraDistance_C);
  ObjectDistance = Utils::QualityToV3(ObjectDistance_C);
  TreeDistance = Interpolate(TreeDistance_C, f);
  TreeBillboard = Interpolate(TreeBillboard_C, f);
  TreeFadeBillboard = Interpolate(TreeFadeBillboard_C, f);
  Anisotropic = false;

  // The detailed interior costs more than it shows at the lower levels. The
  // glass keeps its cheap shader once switched: the car is rebuilt with the
  // next scene anyway.
  if (GameObject* interior = InteriorHD.get()) {
    if (f <= 0.5f) {
      interior->SetActive(false);
      if (GlassCar) GlassCar->shader = Material::Shader::Lit;
    } else {
      interior->SetActive(true);
    }
  }

  for (const Ref<Terrain>& ref : allTerrain) {
    Terrain* terrain = ref.get();
    if (!terrain) continue;
    terrain->heightmapPixelError = PixelError;
    terrain->basemapDistance = BaseMapDistance;
    terrain->treeDistance = TreeDistance;
    terrain->treeBillboardDistance = TreeBillboard;
    terrain->treeCrossFadeLength = TreeFadeBillboard;
    if (terrain->terrainData) terrain->terrainData->detailDensity = GrassDistance > 0 ? 1.0f : 0.0f;
    terrain->detailObjectDistance = GrassDistance;
  }

  Config::ObjectDistance = ObjectDistance;

  Camera* camera = mainCamera.get();
  if (camera) camera->farClipPlane = CameraDistance;
  // Sharper sun shadows cost a larger map to draw and to keep.
  ShadowMapSize = Utils::QualityToV3(ShadowMapSize_C);
  if (camera) camera->shadowMapSize = Mathf::RoundToInt(ShadowMapSize);
  if (Transform* sky = SkyboxCube.get()) {
    const float g = CameraDistance / std::sqrt(2.0f) * 0.92f;
    sky->setLocalScale({0.8f * g, g, g});
  }
  if (camera)
    camera->renderingPath =
        f == 0 ? Camera::RenderingPath::VertexLit : Camera::RenderingPath::Forward;
  QualitySettings::setAnisotropicFiltering(false);

  CameraCullingSmall = Utils::QualityToV3(CameraCullingSmall_C);
  CameraCullingMedium = Utils::QualityToV3(CameraCullingMedium_C);
  CameraCullingLarge = Utils::QualityToV3(CameraCullingLarge_C);
  if (camera) {
    float distances[32] = {};
    distances[kLayerSmall] = CameraCullingSmall;
    distances[kLayerMedium] = CameraCullingMedium;
    distances[kLayerLarge] = CameraCullingLarge;
    camera->SetLayerCullDistances(distances, true);
  }

  if (TrafficSpawner* spawner = myFTS.get()) {
    spawner->SetCarCount(Mathf::RoundToInt(Utils::QualityToV3(FTSnbCarCity_C)));
    spawner->SetNearRange(Utils::QualityToV3(FTSdistImposter_C));
  }
}

void ManageQuality::Update() {
  Config::refreshObjectQualityTime += Time::deltaTime();
  if (Config::refreshObjectQualityTime > refreshObjectQualityHZ) {
    Config::refreshObjectQuality = true;
    Config::refreshObjectQualityTime = 0;
    GameObject* car = GameObject::Find("Player");
    if (!car) return;
    const float d = Utils::DistanceFast(car->transform().position(), cityCenter);
    TrafficSpawner* spawner = myFTS.get();
    if (d > citySize && isInCity) {
      if (spawner) spawner->SetCarCount(Mathf::RoundToInt(Utils::QualityToV3(FTSnbCarOffroad_C)));
      isInCity = false;
    } else if (d <= citySize && !isInCity) {
      if (spawner) spawner->SetCarCount(Mathf::RoundToInt(Utils::QualityToV3(FTSnbCarCity_C)));
      isInCity = true;
    }
  } else if (Config::refreshObjectQuality) {
    Config::refreshObjectQuality = false;
  }
}

}  // namespace vantrel
