// Ombre: the car's ground shadow and its wheel spray. Every frame the shadow
// plane lies on the ground under the car (a ray straight down, up to 20 m),
// leaning slowly towards the ground's slope and fading as the car rises;
// the spray rig follows the car, and the water volumes switch each side's
// spray on and off as the wheel sensors enter and leave the water.
#pragma once

#include <memory>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace vantrel {

class AudioSource;
class CarPhysics;
class Material;
class ParticleEmitter;

class Ombre : public Component {
 public:
  static constexpr float kRayLength = 20;

  Ref<Transform> thisTransform;
  float distance = 10;
  std::shared_ptr<Material> material;  // the shadow's
  Ref<GameObject> ombrePlane;          // "OmbrePlane"
  Ref<GameObject> waterSlip;           // "SlipWater"
  Ref<ParticleEmitter> waterSlipL;     // its children of those names
  Ref<ParticleEmitter> waterSlipR;
  bool activeWaterSlipR = false;
  bool activeWaterSlipL = false;
  Ref<AudioSource> audioWater;  // on "SlipWater"
  int layerMask = 0xE200;       // layers 9, 13, 14 and 15
  Vector3 newPosition;
  Color newColor;
  RaycastHit hit;

  void Start() override;
  void Update() override;
  // LR false = left, true = right.
  void UpdateSlipWater(bool LR, bool onoff);

 private:
  Vector3 up_ = Vector3::up();  // the plane's up axis, easing towards the ground's
};

}  // namespace vantrel
