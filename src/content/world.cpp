#include "content/world.h"

#include <algorithm>
#include <cmath>

#include "content/track_data.h"
#include "content/world_layout.h"
#include "content/world_limit.h"
#include "content/world_parts.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/services/traffic.h"

namespace vantrel {

namespace {

// The traffic lanes of the streets: one each way, kept to the right,
// sampled along the road surface (bridge decks included).
std::vector<TrafficLane> StreetLanes(const CityModel& model) {
  const CityLayout& city = model.layout();
  std::vector<TrafficLane> lanes;
  for (const CityRoad& road : model.roads()) {
    if (road.course || !road.traffic) continue;
    for (int way = 0; way < 2; ++way) {
      std::vector<Vector2> path = road.path;
      if (way == 1) std::reverse(path.begin(), path.end());
      TrafficLane lane;
      lane.name = road.name + (way ? "_B" : "_A");
      for (size_t i = 1; i < path.size(); ++i) {
        const Vector2 d = path[i] - path[i - 1];
        const float len = std::hypot(d.x, d.y);
        if (len < 1) continue;
        const Vector2 dir = d / len, right(dir.y, -dir.x);
        const int pieces = std::max(1, static_cast<int>(std::ceil(len / city.laneSpacing)));
        for (int k = (i == 1 ? 0 : 1); k <= pieces; ++k) {
          const Vector2 p =
              path[i - 1] + d * (static_cast<float>(k) / pieces) + right * city.laneOffset;
          lane.points.push_back({p.x, model.SurfaceHeight(p.x, p.y), p.y});
        }
      }
      if (lane.points.size() >= 2) lanes.push_back(std::move(lane));
    }
  }
  return lanes;
}

}  // namespace

void BuildCity() {
  const CityLayout& city = CityLayoutData();
  const std::vector<TrackSpotData>& spots = TrackSpots();
  CityModel model(city, spots);
  // The courses' road signs stand just off the road: keep them free.
  for (const TrackSpotData& spot : spots) {
    const Vector2 at(spot.ledSign.position.x, spot.ledSign.position.z);
    model.Take(at - Vector2(4, 4), at + Vector2(4, 4));
  }
  BuildCityTerrain(model);
  // The push-back band starts where the bank does and reaches past the
  // terrain's end, over every height the car can have there.
  const CityLayout& edge = model.layout();
  BuildWorldLimit(edge.edgeStart, -edge.terrainMin.x + 60, edge.floorY - 50,
                  edge.floorY + edge.heightRange + 100, kWorldPushForce);
  BuildCityRoads(model);
  BuildCityWater(model);
  BuildCityLandmarks(model);
  BuildCityBuildings(model);
  BuildCityScenery(model);
  BuildCityProps(model);

  // A morning sun, low enough for long shadows across the streets, and a
  // haze of the horizon's colour that hides where the drawn city ends.
  GameObject* sun = GameObject::Create("Sun");
  Light* light = sun->AddComponent<Light>();
  light->color = Color(1, 0.95f, 0.86f, 1);
  light->intensity = 1.2f;
  light->castShadows = true;
  sun->transform().setRotation(Quaternion::Euler(38, 38, 0));
  RenderSettings::fog = true;
  RenderSettings::fogColor = RenderSettings::skyHorizon;
  RenderSettings::fogStartDistance = 120;
  RenderSettings::fogEndDistance = 0;

  GameObject* centre = GameObject::Create("CityCenter");
  centre->transform().setPosition(
      {city.center.x, model.SurfaceHeight(city.center.x, city.center.y), city.center.y});

  GameObject* traffic = GameObject::Create("TrafficCarsContainer");
  auto* spawner = traffic->AddComponent<TrafficSpawner>();
  spawner->minSpeed = city.trafficMinSpeed;
  spawner->maxSpeed = city.trafficMaxSpeed;
  spawner->SetLanes(StreetLanes(model));
}

}  // namespace vantrel
