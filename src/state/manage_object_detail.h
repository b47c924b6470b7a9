// ManageObjectDetail: a group of detail objects shown together while the car
// is near. In each visibility refresh it switches the whole group on when
// the car comes within Config::ObjectDistance x DistanceMult of this object
// and off when it leaves that range; in between it does nothing, so other
// code may switch single members without being overruled every second.
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class ManageObjectDetail : public Component {
 public:
  // The car ("Player"), found at start when not set.
  Ref<Transform> player;
  Ref<Transform> thisTransform;
  bool isActive = true;
  float DistanceMult = 1;
  std::vector<Ref<GameObject>> allActive;

  void Start() override;
  void Update() override;

 private:
  void SetGroup(bool on);
};

}  // namespace vantrel
