/*
 * Casts a ray down from the car each frame and uses the result to place, tilt and fade the shadow
 * plane, then moves the spray rig along with the car. Start fills the references left unset and
 * takes the shadow's colour from its material; Update works from these and skips whatever was not
 * found. UpdateSlipWater switches one side's emitter and the water sound that both sides share,
 * while Update scales spray speed and volume with the car's speed as long as a side is active.
 */
#include "car/ombre.h"

#include <cmath>

#include "car/car_physics.h"
#include "platform/audio/audio.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "state/config.h"

namespace vantrel {

namespace {
// Each frame the plane's up axis covers a sixth of what is left; smaller
// differences than this are left alone, so it comes to rest.
float Ease(float current, float target) {
  const float d = target - current;
  // From 0 towards 0.6 the first step gives 0.1 and the second about 0.183.
  return std::fabs(d) < 0.001f ? current : current + d / 6;
}
}  // namespace

void Ombre::Start() {
  if (!thisTransform) thisTransform = &transform();
  if (!ombrePlane) ombrePlane = GameObject::Find("OmbrePlane");
  if (!waterSlip) waterSlip = GameObject::Find("SlipWater");
  if (GameObject* rig = waterSlip.get()) {
    if (!waterSlipL)
      if (Transform* t = rig->transform().Find("waterSlipL"))
        waterSlipL = t->gameObject().GetComponent<ParticleEmitter>();
    if (!waterSlipR)
      if (Transform* t = rig->transform().Find("waterSlipR"))
        waterSlipR = t->gameObject().GetComponent<ParticleEmitter>();
    if (!audioWater) audioWater = rig->GetComponent<AudioSource>();
  }
  if (!material)
    if (GameObject* plane = ombrePlane.get())
      if (auto* renderer = plane->GetComponent<MeshRenderer>())
        if (!renderer->materials.empty()) material = renderer->materials[0];
  // Both sides start switched off, so the emitters and the sound agree with the two flags from the
  // first frame.
  UpdateSlipWater(false, false);
  UpdateSlipWater(true, false);
  // Later only the alpha of this colour changes, so the shadow keeps the material's tint.
  newColor = material ? material->color : Color(0, 0, 0, 1);
}

void Ombre::Update() {
  Transform* car = thisTransform.get();
  if (!car) return;
  const Vector3 at = car->position();
  RaycastHit found;
  // The ray starts one unit above the car's position, so ground level with that position is still
  // found.
  if (Physics::Raycast(at + Vector3::up(), Vector3::down(), found, kRayLength, layerMask)) {
    hit = found;
    distance = found.distance;
  } else {
    // With no ground in reach the last hit is kept, and the plane goes on leaning towards that
    // slope.
    distance = kRayLength;
  }
  if (GameObject* plane = ombrePlane.get()) {
    // The 1 undoes the raised start of the ray and 0.06 lifts the plane off the ground: a car at
    // height 5 with distance 1.5 puts it at 4.56.
    newPosition = Vector3(at.x, at.y + 1 - distance + 0.06f, at.z);
    plane->transform().setPosition(newPosition);
    // Lean towards the slope of the last ground seen, then face as the car.
    const Vector3 ground = hit.normal == Vector3::zero() ? Vector3::up() : hit.normal;
    up_ = Vector3(Ease(up_.x, ground.x), Ease(up_.y, ground.y), Ease(up_.z, ground.z));
    plane->transform().setRotation(Quaternion::FromToRotation(Vector3::up(), up_) *
                                   Quaternion::Euler(0, car->localEulerAngles().y, 0));
  }
  if (material) {
    // At distance 10, half the ray, the alpha is 0.6.
    newColor.a = Mathf::Lerp(0.9f, 0.3f, distance / kRayLength);
    material->color = newColor;
  }
  if (GameObject* rig = waterSlip.get()) {
    rig->transform().setPosition(at);
    rig->transform().setRotation(car->rotation());
  }

  if (Config::Step == Config::stepFinFailed) {
    if (activeWaterSlipL) UpdateSlipWater(false, false);
    if (activeWaterSlipR) UpdateSlipWater(true, false);
    return;
  }
  if (!activeWaterSlipL && !activeWaterSlipR) return;
  const CarPhysics* physics = GetComponent<CarPhysics>();
  const float speed01 = physics ? physics->Speed01 : 0.0f;
  for (const Ref<ParticleEmitter>* side : {&waterSlipL, &waterSlipR})
    if (ParticleEmitter* spray = side->get()) spray->startSpeed = Mathf::Lerp(0.0f, 6.0f, speed01);
  if (AudioSource* sound = audioWater.get()) sound->volume = Mathf::Lerp(0.1f, 0.5f, speed01);
}

void Ombre::UpdateSlipWater(bool LR, bool onoff) {
  (LR ? activeWaterSlipR : activeWaterSlipL) = onoff;
  if (ParticleEmitter* spray = (LR ? waterSlipR : waterSlipL).get()) spray->emitting = onoff;
  AudioSource* sound = audioWater.get();
  if (!sound) return;
  if (!onoff) {
    sound->Stop();
  } else if (!sound->isPlaying()) {
    // A sound already playing is left alone, so the second side to enter the water does not
    // restart it.
    sound->Play();
  }
}

}  // namespace vantrel
