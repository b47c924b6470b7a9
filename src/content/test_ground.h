// Flat grounds to drive on: the test ground scene's content, and the plain
// road that the game scene stands on until the city is built.
#pragma once

#include "platform/math/math.h"

namespace vantrel {

// A flat asphalt square of `size` metres centred at `centre` (its top at
// centre.y), on layer 0.
void BuildFlatGround(Vector3 centre, float size);

// The test ground: the in-game panel, a flat terrain of asphalt with a grass
// patch (x 40..100, z 0..60), a wall, two traffic cars,
// two hanging props and a cone that may be touched, with the player's car at
// the origin waiting for its first throttle.
void BuildTestGround();

// Places the car as the mission manager's free-ride spawn does (braked,
// waiting for the first throttle) while no mission manager is in the scene.
void AddFreeRideStart();

}  // namespace vantrel
