// The free ride's pursuits in a driving scene: the routes of
// content/data/pursuits.json as chains of waypoint groups, the wake-up
// manager of the suspects, the pursuit itself with its siren, its alert on
// the screen, the AI helicopter "ai/Helicopter" and the link to the
// minimap.
#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

class Pursuit;

struct PursuitRouteData {
  std::string name;
  std::vector<Vector2> path;  // street corners (x, z)
};

struct PursuitRouteLayout {
  float reach = 12;    // minDistanceOK of every group
  float spacing = 90;  // longest leg between two groups
  float lane = 3;      // offset of the lane point from the centre line
  std::vector<PursuitRouteData> routes;
};

// Parses pursuits.json's text. False, with a message naming `file`, the key
// and the value, for text that is not JSON, a wrong type, a value out of
// range, a route of fewer than two corners or a name used twice; `out` is
// then empty.
[[nodiscard]] bool ParsePursuitRoutes(const std::string& text, PursuitRouteLayout& out,
                                      std::string& error,
                                      const std::string& file = "pursuits.json");
// content/data/pursuits.json, read once; a missing or broken file is logged
// in one line and gives no routes (and so no pursuits).
const PursuitRouteLayout& PursuitRoutesData();

// The points a route's groups stand on, corners included, at most
// `spacing` apart along each leg.
std::vector<Vector2> PursuitRoutePoints(const PursuitRouteData& route, float spacing);

// The helicopter prefab. Idempotent.
void RegisterPursuitContent();
// Creates the routes, the wake-up manager, the pursuit and its alert in the
// scene being built.
Pursuit* BuildPursuitLayer();
// Shows the pursuit's suspect on the scene's minimap, when it has one.
void LinkPursuitToMinimap();

}  // namespace vantrel
