// StarsOne: one hidden bonus pickup, a trigger volume under "MainStars".
// The player's car (layer 8) driving into it collects it once per
// installation; a collected pickup stays switched off, in this run and in
// every later one.
#pragma once

#include "platform/core/object.h"

namespace vantrel {

class Collider;
class StarsMain;

class StarsOne : public Component {
 public:
  static constexpr int kPlayerCarLayer = 8;

  // Names the pickup's key "star-" + ID.
  int ID = 0;
  bool Available = true;
  Ref<StarsMain> myStars;

  // Reads the pickup's flag: a collected one is switched off at once.
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace vantrel
