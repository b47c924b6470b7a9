// RepousseLimite: a trigger volume at the world's edge that pushes the
// player's car back towards the city. While a car collider (layer 8) stays
// in it, the next physics step gives the player's body the acceleration
// (force x X, 0, force x Z) once, so the push lasts as long as the car is in
// the volume and never builds up.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class Rigidbody;

class RepousseLimite : public Component {
 public:
  static constexpr int kCarLayer = 8;

  float X = 0;
  float Z = 0;
  float force = 0;
  bool activeRepousse = false;
  Ref<Rigidbody> myPlayer;  // the body of "Player", found before the first frame

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void FixedUpdate() override;
};

}  // namespace vantrel
