// ManageQuality: applies the graphics quality (Config::Quality, -1 low,
// 0 normal, 1 high) to the terrains, the main camera (far plane, per-layer
// cull distances, lighting path), the sky-box cube, the car's interior and
// glass and the traffic spawner; and runs the once-a-second visibility
// refresh that every distance-culling component acts on.
//
// Three-value tuples (low, normal, high) resolve with Utils::QualityToV3;
// two-value tuples (low, high) interpolate by the factor f given to
// SetQuality (0 low, 0.5 normal, 1 high).
//
// The refresh: Config::refreshObjectQuality is true during exactly one frame
// per refresh period. Code that moves the car or the camera abruptly writes
// 999 into Config::refreshObjectQualityTime to have the next frame refresh.
// In that frame the traffic density follows the car across the city's edge
// (citySize, in Utils::DistanceFast units, from "CityCenter").
#pragma once

#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class Camera;
class Material;
class Terrain;
class TrafficSpawner;

class ManageQuality : public Component {
 public:
  static constexpr const char* kObjectName = "Fps";

  float InitQuality = 1;
  Vector3 PixelError_C{180, 170, 120};
  Vector3 BaseMapDistance_C{400, 400, 500};
  Vector2 TreeDistance_C{400, 900};
  Vector2 TreeBillboard_C{15, 25};
  Vector2 TreeFadeBillboard_C{10, 20};
  Vector3 ObjectDistance_C{500, 500, 550};
  Vector3 CameraDistance_C{500, 800, 1300};
  Vector3 GrassDistance_C{0, 0, 150};
  Vector3 CameraCullingSmall_C{120, 140, 180};
  Vector3 CameraCullingMedium_C{250, 280, 380};
  Vector3 CameraCullingLarge_C{450, 500, 600};
  Vector3 FTSnbCarCity_C{7, 7, 7};
  Vector3 FTSnbCarOffroad_C{7, 7, 7};
  Vector3 FTSdistImposter_C{20, 20, 30};
  // The side of the main camera's sun shadow map, in texels: drawing a
  // larger one each frame costs a software renderer more than it shows.
  Vector3 ShadowMapSize_C{512, 1024, 2048};

  // Scene data; each may be missing, and what it would configure is skipped.
  Ref<Transform> SkyboxCube;
  std::vector<Ref<Terrain>> allTerrain;
  Ref<Camera> mainCamera;
  float refreshObjectQualityHZ = 1;
  Ref<TrafficSpawner> myFTS;
  std::shared_ptr<Material> GlassCar;
  // The car's detailed interior (PlayerMove.InteriorHD), set by the scene.
  Ref<GameObject> InteriorHD;

  float PixelError = 0, BaseMapDistance = 0, TreeDistance = 0, TreeBillboard = 0,
        TreeFadeBillboard = 0, CameraDistance = 0, ObjectDistance = 0, GrassDistance = 0,
        CameraCullingSmall = 0, CameraCullingMedium = 0, CameraCullingLarge = 0, ShadowMapSize = 0;
  bool Anisotropic = false;

  Vector3 cityCenter;
  bool isInCity = true;
  float citySize = 860;

  static constexpr int kLayerSmall = 13;
  static constexpr int kLayerMedium = 14;
  static constexpr int kLayerLarge = 15;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Applies a quality level; f is 0 low, 0.5 normal, 1 high.
  void SetQuality(float f);

  // The factor SetQuality takes for a stored quality: -1 gives 0, 0 gives
  // 0.5 and any other value 1.
  static float FactorOf(int quality);
};

}  // namespace vantrel
