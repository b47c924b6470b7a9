// The city's layout as data (content/data/city.json) and the geometry
// model derived from it: ground heights, the river and harbour, the roads
// (streets and the paved drift courses), the bridges where roads cross the
// river, and an occupancy grid that keeps buildings and scenery off the
// roads. The builders of the city and its tests share this model, so what is
// built and what is checked come from one description.
//
// Points on the ground plane are Vector2 (x, z); heights are metres.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/track_data.h"
#include "platform/math/math.h"

namespace vantrel {

// Terrain texture layers, in the order the vehicle controller's
// per-layer friction table expects them.
enum CitySurface { kSurfaceAsphalt = 0, kSurfaceGrass = 1, kSurfaceDirt = 2, kSurfaceSand = 3 };

// Physics layers of the city's objects.
constexpr int kWaterLayer = 4;
constexpr int kSmallSceneryLayer = 13;
constexpr int kMediumSceneryLayer = 14;
constexpr int kLargeSceneryLayer = 15;

struct CityRoad {
  std::string name;
  float width = 10;
  int surface = kSurfaceAsphalt;
  bool traffic = true;  // its lanes carry traffic cars
  bool course = false;  // a paved drift course
  std::vector<Vector2> path;
};

struct CityArea {
  std::string name;
  Vector2 min, max;
  int surface = kSurfaceAsphalt;
};

struct CityHill {
  std::string name;
  Vector2 center;
  float radius = 100;
  float height = 10;
};

struct CityDistrict {
  std::string name;
  Vector2 min, max;
  int spot = 0;
  float cell = 50, fill = 0.5f, minHeight = 8, maxHeight = 20, setback = 5;
  std::vector<Color> colors;
};

struct CityLandmark {
  std::string name;
  Vector2 center;
  Vector3 size;
  Color color;
  float tower = 0;  // height of a bell tower beside it, 0 for none
};

struct CityScenery {
  std::string name;
  std::string kind;  // tree, container, parkedCar, lamp
  int layer = kMediumSceneryLayer;
  Vector2 min, max;
  float spacing = 20, fill = 0.5f;
  bool alongStreets = false;
  // Placed on the drift courses too: the mission hides the group.
  bool blocksCourses = false;
};

// Loose props that the player's car knocks over: cones, barriers, market
// stalls (kinematic until touched, then they tumble and stay), and bins
// and crates (no body until touched, gone 5 s later). A group scatters its
// kind over its rectangle, or, with alongStreets, sets short rows of it at
// the kerb of every street; either way never on a drift course, the water,
// a bridge or something else, and away from the start spots and pickups.
struct CityPropGroup {
  std::string name;
  std::string kind;  // cone, barrier, bin, crate, stall
  Vector2 min, max;
  float spacing = 20, fill = 0.5f;
  bool alongStreets = false;
};

struct CityCourse {
  int spot = 0;
  float width = 14;
  int surface = kSurfaceAsphalt;
};

struct CityLayout {
  Vector2 center;
  // Terrain square.
  Vector2 terrainMin{-1300, -1300};
  float terrainSize = 2600, floorY = -10, heightRange = 100;
  int resolution = 513, splatResolution = 1024;
  // The terrain layers in the order of the tires' friction table.
  std::vector<std::string> layerNames{"asphalt", "grass", "dirt", "sand"};
  float edgeStart = 1240, edgeSlope = 0.6f;
  std::vector<CityHill> hills;
  // River.
  float riverWidth = 40, riverBank = 10, riverBedY = -5, riverWaterY = -1.5f;
  std::vector<Vector2> riverPath;
  // Harbour basin.
  Vector2 harbourMin, harbourMax;
  float harbourBank = 8, harbourBedY = -6, harbourWaterY = -1.5f;
  bool hasHarbour = false;
  // Bridges.
  float bridgeThickness = 1.2f, bridgeRailHeight = 1, bridgeMargin = 6;
  std::vector<CityRoad> streets;
  std::vector<CityArea> areas;
  std::vector<CityDistrict> districts;
  std::vector<CityLandmark> landmarks;
  std::vector<CityScenery> scenery;
  std::vector<CityPropGroup> props;
  std::vector<CityCourse> courses;
  // Traffic.
  float laneOffset = 3, trafficMinSpeed = 8, trafficMaxSpeed = 12, laneSpacing = 10;
};

// Parses city.json's text. False, with a message naming `file`, the key and
// its value, when the text is not JSON or any value has the wrong type or
// lies out of its range (a negative size, a fill outside 0..1, an unknown
// surface name); `out` is then the default layout.
[[nodiscard]] bool ParseCityLayout(const std::string& text, CityLayout& out, std::string& error,
                                   const std::string& file = "city.json");

// content/data/city.json, read once; an unreadable or malformed file is
// logged in one line and gives the default layout (open ground, no
// streets).
const CityLayout& CityLayoutData();

// The ground of the layout's hills and the world's edge at (x, z), before
// any water is carved: where the roads and courses lie.
float CityHillHeight(const CityLayout& layout, float x, float z);

// A bridge deck where a road crosses the river.
struct CityBridge {
  std::string name;
  Vector2 center;
  float yaw = 0;  // degrees, the road's direction
  float length = 0, width = 0;
  float top = 0;        // deck surface height
  bool course = false;  // carries a drift course
};

class CityModel {
 public:
  // The layout with the drift courses of `spots` paved as roads.
  CityModel(const CityLayout& layout, const std::vector<TrackSpotData>& spots);

  const CityLayout& layout() const { return layout_; }
  // Streets first, then one road per course.
  const std::vector<CityRoad>& roads() const { return roads_; }
  const std::vector<CityBridge>& bridges() const { return bridges_; }

  // The ground of hills and the world's edge, before the water is carved.
  float HillHeight(float x, float z) const;
  // The terrain's height: hills with the river bed and harbour basin cut in.
  float GroundHeight(float x, float z) const;
  // Where a car stands: a bridge deck, else the ground.
  float SurfaceHeight(float x, float z) const;
  float RiverDistance(float x, float z) const;
  // Distance outside the harbour basin (negative inside).
  float HarbourDistance(float x, float z) const;
  bool OnBridge(float x, float z, float* top = nullptr) const;

  // Occupancy of the splat grid (splatResolution square cells).
  enum Cell : uint8_t { kFree = 0, kRoad = 1, kCourse = 2, kWater = 3, kTaken = 4 };
  int gridSize() const { return grid_; }
  float cellSize() const { return cell_; }
  uint8_t CellAt(int col, int row) const;
  int SurfaceAt(int col, int row) const { return surface_[Index(col, row)]; }
  // True when no cell within `margin` of the rectangle is a road, water or
  // something placed; course cells count unless `allowCourses`.
  bool IsClear(Vector2 min, Vector2 max, float margin, bool allowCourses = false) const;
  // Marks the rectangle as taken by a building or scenery.
  void Take(Vector2 min, Vector2 max);
  // Grid cell of a ground point, clamped.
  int Column(float x) const;
  int Row(float z) const;

 private:
  size_t Index(int col, int row) const { return static_cast<size_t>(row) * grid_ + col; }
  void PaveRoads();
  void FindBridges();
  void Rasterise(Vector2 a, Vector2 b, float halfWidth, uint8_t cell, int surface, bool overwrite);

  CityLayout layout_;
  std::vector<CityRoad> roads_;
  std::vector<CityBridge> bridges_;
  int grid_ = 0;
  float cell_ = 1;
  std::vector<uint8_t> cells_;
  std::vector<uint8_t> surface_;
};

// Distance from p to the segment a-b, and to a polyline.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);
float PolylineDistance(Vector2 p, const std::vector<Vector2>& path);

// A small deterministic hash in 0..1 of integers, so that the city is the
// same whatever the game's random seed.
float CityHash(int a, int b, int salt);

}  // namespace vantrel
