// The city's loose props (city.json "props"): market stalls and crates on
// the squares, barriers, bins and cones on the quays, and short rows of
// roadworks cones at the kerb of the streets, where a driver cutting a
// corner or drifting wide meets them. Placement is a fixed function of the
// layout (CityHash), the same in every run, and keeps clear of everything a
// mission or the free ride needs: the drift courses with a margin, the start
// spots and their signs, the bonus pickups, bridges, water and whatever
// stands already. The street rows keep to the outer metre of the road,
// outside the traffic lanes.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/city_props.h"
#include "content/pickups_layer.h"
#include "content/track_data.h"
#include "content/world_parts.h"
#include "platform/core/object.h"

namespace vantrel {

namespace {

// Clearances, metres: from a start spot's places and sign, from a bonus
// pickup's centre, and beyond a drift course's edge (a sliding car leaves
// the paving).
constexpr float kSpotClearance = 15;
constexpr float kPickupClearance = 8;
constexpr float kCourseClearance = 10;
// A street row: this many cones, this far apart, this far inside the kerb.
constexpr int kRowCones = 3;
constexpr float kRowGap = 2.5f;
constexpr float kKerbInset = 0.6f;
// Off a street's carriageway, props on a square keep this much more room.
constexpr float kStreetMargin = 1.5f;

struct Placer {
  CityModel& model;
  std::vector<std::pair<Vector2, float>> keepOut;  // centre and radius

  explicit Placer(CityModel& m) : model(m) {
    for (const TrackSpotData& spot : TrackSpots()) {
      for (const TrackPose* pose : {&spot.respawn, &spot.spawnStart, &spot.ledSign})
        keepOut.push_back({{pose->position.x, pose->position.z}, kSpotClearance});
      if (spot.forceRespawn)
        keepOut.push_back(
            {{spot.forceRespawn->position.x, spot.forceRespawn->position.z}, kSpotClearance});
    }
    for (const PickupSpot& pickup : LoadPickupLayout(false).spots)
      keepOut.push_back({pickup.at, kPickupClearance});
  }

  // Free of water, courses and what stands, within `half` of `at` (road
  // cells only when `onRoad`), away from the courses and the kept places.
  bool Clear(Vector2 at, Vector2 half, bool onRoad) const {
    const Vector2 min = at - half - Vector2(0.5f, 0.5f), max = at + half + Vector2(0.5f, 0.5f);
    for (int r = model.Row(min.y); r <= model.Row(max.y); ++r)
      for (int c = model.Column(min.x); c <= model.Column(max.x); ++c) {
        const uint8_t cell = model.CellAt(c, r);
        if (cell == CityModel::kWater || cell == CityModel::kTaken || cell == CityModel::kCourse)
          return false;
        if (cell == CityModel::kRoad && !onRoad) return false;
      }
    const float reach = std::max(half.x, half.y);
    for (const CityRoad& road : model.roads())
      if (road.course &&
          PolylineDistance(at, road.path) < road.width / 2 + reach + kCourseClearance)
        return false;
    for (const auto& [centre, radius] : keepOut)
      if (Vector2::Distance(at, centre) < radius + reach) return false;
    return !model.OnBridge(at.x, at.y);
  }

  void Place(const std::string& kind, const std::string& name, Vector2 at, float yaw,
             Transform* parent) {
    const Vector3 ground(at.x, model.SurfaceHeight(at.x, at.y), at.y);
    MakeCityProp(kind, name, ground, yaw, kSmallSceneryLayer, parent);
    const Vector2 half = PropHalfSize(kind);
    const float r = std::max(half.x, half.y);
    model.Take(at - Vector2(r, r), at + Vector2(r, r));
  }
};

// A group scattered over its rectangle (a square, a quay): off the streets'
// carriageways, though the square itself is paved.
void ScatterProps(Placer& placer, const CityPropGroup& group, Transform* parent, int salt) {
  const Vector2 half = PropHalfSize(group.kind);
  const int cols = static_cast<int>((group.max.x - group.min.x) / group.spacing);
  const int rows = static_cast<int>((group.max.y - group.min.y) / group.spacing);
  int made = 0;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      if (CityHash(c, r, salt) > group.fill) continue;
      const float jx = (CityHash(c, r, salt + 1) - 0.5f) * group.spacing * 0.4f;
      const float jz = (CityHash(c, r, salt + 2) - 0.5f) * group.spacing * 0.4f;
      const Vector2 at(group.min.x + c * group.spacing + jx, group.min.y + r * group.spacing + jz);
      // Square to the grid, or turned a quarter.
      const float yaw = CityHash(c, r, salt + 3) < 0.5f ? 0 : 90;
      const Vector2 footprint = yaw == 0 ? half : Vector2(half.y, half.x);
      if (!placer.Clear(at, footprint, true)) continue;
      bool offStreets = true;
      for (const CityRoad& road : placer.model.roads())
        if (!road.course && PolylineDistance(at, road.path) <
                                road.width / 2 + std::max(half.x, half.y) + kStreetMargin)
          offStreets = false;
      if (!offStreets) continue;
      placer.Place(group.kind, group.name + "_" + std::to_string(++made), at, yaw, parent);
    }
}

// Short rows along the left kerb of every street (the lamps stand on the
// right), away from junctions and bridges.
void StreetRows(Placer& placer, const CityPropGroup& group, Transform* parent, int salt) {
  const Vector2 half = PropHalfSize(group.kind);
  int made = 0, segmentIndex = 0;
  for (const CityRoad& road : placer.model.roads()) {
    if (road.course) continue;
    for (size_t i = 1; i < road.path.size(); ++i, ++segmentIndex) {
      const Vector2 a = road.path[i - 1], b = road.path[i];
      const Vector2 d = b - a;
      const float len = std::hypot(d.x, d.y);
      if (len < 1) continue;
      const Vector2 dir = d / len, right(dir.y, -dir.x);
      const float yaw = std::atan2(dir.x, dir.y) * Mathf::Rad2Deg;
      int k = 0;
      for (float s = group.spacing / 2; s + kRowGap * kRowCones < len; s += group.spacing, ++k) {
        if (CityHash(segmentIndex, k, salt) > group.fill) continue;
        std::vector<Vector2> row;
        bool clear = true;
        for (int n = 0; n < kRowCones && clear; ++n) {
          const Vector2 at =
              a + dir * (s + kRowGap * n) - right * (road.width / 2 - kKerbInset - half.x);
          clear = placer.Clear(at, half, true);
          for (const CityRoad& other : placer.model.roads())
            if (clear && &other != &road && PolylineDistance(at, other.path) < other.width / 2 + 3)
              clear = false;
          row.push_back(at);
        }
        if (!clear) continue;
        for (const Vector2& at : row)
          placer.Place(group.kind, group.name + "_" + std::to_string(++made), at, yaw, parent);
      }
    }
  }
}

}  // namespace

void BuildCityProps(CityModel& model) {
  Placer placer(model);
  int salt = 900;
  for (const CityPropGroup& group : model.layout().props) {
    salt += 31;
    // A root without a renderer: the quality layer's scenery tiling leaves
    // the props whole, each with its own body.
    GameObject* root = GameObject::Create(group.name);
    root->setLayer(kSmallSceneryLayer);
    if (group.alongStreets)
      StreetRows(placer, group, &root->transform(), salt);
    else
      ScatterProps(placer, group, &root->transform(), salt);
  }
}

}  // namespace vantrel
