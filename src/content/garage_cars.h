// The car models of the two garages, "carModel/Car1" .. "carModel/Car10":
// a body drawn from boxes in the car's livery, four wheel mounts with the
// stock tire, and the car's descriptor (name, price, performance bars).
#pragma once

namespace vantrel {

class GameObject;

// Creates model `number` (1 to kCarCount); null for any other number.
GameObject* MakeCarModel(int number);

}  // namespace vantrel
