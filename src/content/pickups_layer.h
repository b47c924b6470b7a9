// The city's hidden bonus pickups ("MainStars" and its ten StarsOne, from
// content/data/pickups.json), the burst and message of a collected one,
// and the achievement celebration "UI/Achievement".
#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

struct PickupSpot {
  int id = 0;
  std::string name;
  Vector2 at;  // (x, z) on the ground plane
};

struct PickupLayout {
  float radius = 3;  // of each pickup's trigger sphere
  std::vector<PickupSpot> spots;
};

// Parses pickups.json's text. False, with a message naming `file`, the key
// and its value, for text that is not JSON, a value of the wrong type or
// out of range, or an id used twice; `out` is then empty.
[[nodiscard]] bool ParsePickupLayout(const std::string& text, PickupLayout& out, std::string& error,
                                     const std::string& file = "pickups.json");

// pickups.json as read now: empty when it is missing or broken, which
// `report` logs in one line.
PickupLayout LoadPickupLayout(bool report);

// The pickups' resources and the celebration's operations. Idempotent.
void RegisterPickupContent();
// Creates "MainStars" with the pickups in the scene being built. A missing
// or broken data file is logged in one line and gives no pickups.
void BuildPickupsLayer();

}  // namespace vantrel
