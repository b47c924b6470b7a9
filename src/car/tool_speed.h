// ToolSpeed: the bottom-centre speed readout of the driving screen, one
// decimal and no unit. It sits a quarter of the overlay's margin unit above
// the bottom edge; the code that builds the scene links that unit, and
// without an overlay the readout takes the overlay's default (32 pixels of
// the virtual screen).
#pragma once

#include <functional>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class CarPhysics;
class Rigidbody;

class ToolSpeed : public Component {
 public:
  Ref<CarPhysics> myAircraft;
  bool initFont = false;
  Rect rectLabel;
  int tailleTexte = 0;

  std::function<float()> pad32;  // the overlay's margin unit, pixels

  void Awake() override;
  void Start() override;
  void OnGUI() override;
};

// Speed: a bare diagnostic readout of a body's forward speed, top left.
class Speed : public Component {
 public:
  float speed = 0;  // m/s
  Ref<Rigidbody> thisRigidbody;
  Ref<Transform> thisTransform;

  void Update() override;
  void OnGUI() override;
};

}  // namespace vantrel
