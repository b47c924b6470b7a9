// The world's edge: four push-back volumes (RepousseLimite) that turn a car
// back before it leaves the ground.
#pragma once

namespace vantrel {

// Volumes over |x| or |z| from `inner` to `outer` metres, from `bottom` to
// `top` in height, each pushing inward with `force` m/s2 while the car is in
// it. The city's start inside its bank; the test ground's before its edge.
void BuildWorldLimit(float inner, float outer, float bottom, float top, float force);

// The push of the game's edges: a car at 180 km/h stops within about 35 m.
constexpr float kWorldPushForce = 45;

}  // namespace vantrel
