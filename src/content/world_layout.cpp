#include "content/world_layout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/data_files.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

using nlohmann::json;

constexpr const char* kCityFile = "city.json";

bool ReadPoint(const json& v, Vector2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

bool ReadPath(const json& v, std::vector<Vector2>& out) {
  if (!v.is_array() || v.size() < 2) return false;
  for (const json& p : v) {
    Vector2 point;
    if (!ReadPoint(p, point)) return false;
    out.push_back(point);
  }
  return true;
}

Color ReadColor(const json& v, Color fallback) {
  if (!v.is_array() || v.size() < 3) return fallback;
  return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1);
}

int SurfaceByName(const std::string& name) {
  if (name == "grass") return kSurfaceGrass;
  if (name == "dirt") return kSurfaceDirt;
  if (name == "sand") return kSurfaceSand;
  return kSurfaceAsphalt;
}

float Smooth01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Where segments a-b and c-d cross, if they do.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& at) {
  const Vector2 r = b - a, s = d - c;
  const float denom = r.x * s.y - r.y * s.x;
  if (std::fabs(denom) < 1e-6f) return false;
  const Vector2 ca = c - a;
  const float t = (ca.x * s.y - ca.y * s.x) / denom;
  const float u = (ca.x * r.y - ca.y * r.x) / denom;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = a + r * t;
  return true;
}

bool ParseRoad(const json& s, CityRoad& road) {
  road.name = s.value("name", std::string("Street"));
  road.width = s.value("width", 10.0f);
  road.surface = SurfaceByName(s.value("surface", std::string("asphalt")));
  road.traffic = s.value("traffic", true);
  return s.contains("path") && ReadPath(s["path"], road.path);
}

}  // namespace

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = Vector2::Dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vector2 q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}

float PolylineDistance(Vector2 p, const std::vector<Vector2>& path) {
  float best = Mathf::Infinity;
  for (size_t i = 1; i < path.size(); ++i) best = std::min(best, SegmentDistance(p, path[i - 1], path[i]));
  if (path.size() == 1) best = std::hypot(p.x - path[0].x, p.y - path[0].y);
  return best;
}

float CityHash(int a, int b, int salt) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
               static_cast<uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

bool ParseCityLayout(const std::string& text, CityLayout& out, std::string& error) {
  out = CityLayout();
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  CityLayout city;
  if (root.contains("center") && !ReadPoint(root["center"], city.center)) {
    error = "center is not [x, z]";
    return false;
  }
  if (root.contains("terrain")) {
    const json& t = root["terrain"];
    if (t.contains("min")) ReadPoint(t["min"], city.terrainMin);
    city.terrainSize = t.value("size", city.terrainSize);
    city.floorY = t.value("floorY", city.floorY);
    city.heightRange = t.value("heightRange", city.heightRange);
    city.resolution = std::clamp(t.value("resolution", city.resolution), 2, 4097);
    city.splatResolution = std::clamp(t.value("splatResolution", city.splatResolution), 1, 4096);
    city.edgeStart = t.value("edgeStart", city.edgeStart);
    city.edgeSlope = t.value("edgeSlope", city.edgeSlope);
    if (t.contains("layers") && t["layers"].is_array()) {
      city.layerNames.clear();
      for (const json& n : t["layers"])
        if (n.is_string()) city.layerNames.push_back(n.get<std::string>());
    }
  }
  if (city.layerNames.empty()) city.layerNames = {"asphalt", "grass", "dirt", "sand"};
  for (const json& h : root.value("hills", json::array())) {
    CityHill hill;
    hill.name = h.value("name", std::string("Hill"));
    ReadPoint(h.value("center", json::array()), hill.center);
    hill.radius = std::max(1.0f, h.value("radius", hill.radius));
    hill.height = h.value("height", hill.height);
    city.hills.push_back(hill);
  }
  if (root.contains("river")) {
    const json& r = root["river"];
    city.riverWidth = r.value("width", city.riverWidth);
    city.riverBank = r.value("bank", city.riverBank);
    city.riverBedY = r.value("bedY", city.riverBedY);
    city.riverWaterY = r.value("waterY", city.riverWaterY);
    if (!r.contains("path") || !ReadPath(r["path"], city.riverPath)) {
      error = "the river needs a path of [x, z] points";
      return false;
    }
  }
  if (root.contains("harbour")) {
    const json& h = root["harbour"];
    if (!h.contains("min") || !h.contains("max") || !ReadPoint(h["min"], city.harbourMin) ||
        !ReadPoint(h["max"], city.harbourMax)) {
      error = "the harbour needs min and max";
      return false;
    }
    city.harbourBank = h.value("bank", city.harbourBank);
    city.harbourBedY = h.value("bedY", city.harbourBedY);
    city.harbourWaterY = h.value("waterY", city.harbourWaterY);
    city.hasHarbour = true;
  }
  if (root.contains("bridge")) {
    const json& b = root["bridge"];
    city.bridgeThickness = b.value("thickness", city.bridgeThickness);
    city.bridgeRailHeight = b.value("railHeight", city.bridgeRailHeight);
    city.bridgeMargin = b.value("margin", city.bridgeMargin);
  }
  for (const json& s : root.value("streets", json::array())) {
    CityRoad road;
    if (!ParseRoad(s, road)) {
      error = "street \"" + road.name + "\" has no path of [x, z] points";
      return false;
    }
    city.streets.push_back(std::move(road));
  }
  for (const json& a : root.value("areas", json::array())) {
    CityArea area;
    area.name = a.value("name", std::string("Area"));
    if (!ReadPoint(a.value("min", json::array()), area.min) ||
        !ReadPoint(a.value("max", json::array()), area.max)) {
      error = "area \"" + area.name + "\" needs min and max";
      return false;
    }
    area.surface = SurfaceByName(a.value("surface", std::string("asphalt")));
    city.areas.push_back(area);
  }
  for (const json& d : root.value("districts", json::array())) {
    CityDistrict district;
    district.name = d.value("name", std::string("District"));
    if (!ReadPoint(d.value("min", json::array()), district.min) ||
        !ReadPoint(d.value("max", json::array()), district.max)) {
      error = "district \"" + district.name + "\" needs min and max";
      return false;
    }
    district.spot = d.value("spot", 0);
    const json b = d.value("buildings", json::object());
    district.cell = std::max(10.0f, b.value("cell", district.cell));
    district.fill = b.value("fill", district.fill);
    district.minHeight = b.value("minHeight", district.minHeight);
    district.maxHeight = b.value("maxHeight", district.maxHeight);
    district.setback = b.value("setback", district.setback);
    for (const json& c : d.value("colors", json::array()))
      district.colors.push_back(ReadColor(c, Color(0.6f, 0.6f, 0.6f, 1)));
    if (district.colors.empty()) district.colors.push_back(Color(0.6f, 0.6f, 0.6f, 1));
    city.districts.push_back(std::move(district));
  }
  for (const json& l : root.value("landmarks", json::array())) {
    CityLandmark mark;
    mark.name = l.value("name", std::string("Landmark"));
    ReadPoint(l.value("center", json::array()), mark.center);
    const json size = l.value("size", json::array({10, 10, 10}));
    mark.size = {size[0].get<float>(), size[1].get<float>(), size[2].get<float>()};
    mark.color = ReadColor(l.value("color", json::array()), Color(0.7f, 0.7f, 0.7f, 1));
    mark.tower = l.value("tower", 0.0f);
    city.landmarks.push_back(mark);
  }
  for (const json& s : root.value("scenery", json::array())) {
    CityScenery group;
    group.name = s.value("name", std::string("Scenery"));
    group.kind = s.value("kind", std::string("tree"));
    group.layer = s.value("layer", group.layer);
    group.spacing = std::max(2.0f, s.value("spacing", group.spacing));
    group.fill = s.value("fill", group.fill);
    group.alongStreets = s.value("streets", false);
    group.blocksCourses = s.value("blocksCourses", false);
    if (!group.alongStreets && (!ReadPoint(s.value("min", json::array()), group.min) ||
                                !ReadPoint(s.value("max", json::array()), group.max))) {
      error = "scenery \"" + group.name + "\" needs min and max";
      return false;
    }
    city.scenery.push_back(group);
  }
  for (const json& c : root.value("courses", json::array())) {
    CityCourse course;
    course.spot = c.value("spot", 0);
    course.width = c.value("width", course.width);
    course.surface = SurfaceByName(c.value("surface", std::string("asphalt")));
    city.courses.push_back(course);
  }
  if (root.contains("traffic")) {
    const json& t = root["traffic"];
    city.laneOffset = t.value("laneOffset", city.laneOffset);
    city.laneSpacing = std::max(1.0f, t.value("spacing", city.laneSpacing));
    if (t.contains("speed") && t["speed"].is_array() && t["speed"].size() == 2) {
      city.trafficMinSpeed = t["speed"][0].get<float>();
      city.trafficMaxSpeed = t["speed"][1].get<float>();
    }
  }
  out = std::move(city);
  return true;
}

const CityLayout& CityLayoutData() {
  static const CityLayout layout = [] {
    CityLayout parsed;
    std::string tried;
    const std::optional<DataFileText> text = ReadDataFile(kCityFile, &tried);
    if (!text) {
      Debug::LogError(std::string("city: cannot read ") + kCityFile + " (tried " + tried + ")");
      return parsed;
    }
    std::string error;
    if (!ParseCityLayout(text->text, parsed, error))
      Debug::LogError("city: " + text->path + ": " + error);
    return parsed;
  }();
  return layout;
}

// ---------------------------------------------------------------- model

CityModel::CityModel(const CityLayout& layout, const std::vector<TrackSpotData>& spots)
    : layout_(layout) {
  // Courses are paved first so that a street crossing one keeps its own
  // surface at the crossing.
  for (const CityCourse& course : layout_.courses) {
    const TrackSpotData* spot = nullptr;
    for (const TrackSpotData& s : spots)
      if (s.id == course.spot) spot = &s;
    if (!spot || spot->nodes.empty()) continue;
    CityRoad road;
    road.name = "Course_" + spot->name;
    road.width = course.width;
    road.surface = course.surface;
    road.traffic = false;
    road.course = true;
    auto flat = [](Vector3 p) { return Vector2(p.x, p.z); };
    road.path.push_back(flat(spot->respawn.position));
    road.path.push_back(flat(spot->spawnStart.position));
    for (const Vector3& n : spot->nodes) road.path.push_back(flat(n));
    if (spot->forceRespawn) road.path.push_back(flat(spot->forceRespawn->position));
    roads_.push_back(std::move(road));
  }
  for (const CityRoad& street : layout_.streets) roads_.push_back(street);
  grid_ = std::max(1, layout_.splatResolution);
  cell_ = layout_.terrainSize / static_cast<float>(grid_);
  cells_.assign(static_cast<size_t>(grid_) * grid_, kFree);
  surface_.assign(cells_.size(), kSurfaceGrass);
  FindBridges();
  PaveRoads();
}

float CityModel::HillHeight(float x, float z) const {
  float h = 0;
  for (const CityHill& hill : layout_.hills) {
    const float dx = x - hill.center.x, dz = z - hill.center.y;
    const float u2 = (dx * dx + dz * dz) / (hill.radius * hill.radius);
    // A smooth bump that is exactly flat beyond its radius, so hills never
    // tilt the streets of the flat districts.
    if (u2 < 1) h += hill.height * (1 - u2) * (1 - u2);
  }
  const float edge = std::max(std::fabs(x), std::fabs(z));
  if (edge > layout_.edgeStart) h += (edge - layout_.edgeStart) * layout_.edgeSlope;
  return h;
}

float CityModel::RiverDistance(float x, float z) const {
  if (layout_.riverPath.size() < 2) return Mathf::Infinity;
  return PolylineDistance({x, z}, layout_.riverPath);
}

float CityModel::HarbourDistance(float x, float z) const {
  if (!layout_.hasHarbour) return Mathf::Infinity;
  const Vector2 lo = layout_.harbourMin, hi = layout_.harbourMax;
  const float dx = std::max({lo.x - x, 0.0f, x - hi.x});
  const float dz = std::max({lo.y - z, 0.0f, z - hi.y});
  if (dx == 0 && dz == 0) return -std::min({x - lo.x, hi.x - x, z - lo.y, hi.y - z});
  return std::hypot(dx, dz);
}

float CityModel::GroundHeight(float x, float z) const {
  float h = HillHeight(x, z);
  const float half = layout_.riverWidth / 2;
  const float d = RiverDistance(x, z);
  if (d < half + layout_.riverBank) {
    const float t = Smooth01((d - half) / std::max(0.01f, layout_.riverBank));
    h = std::min(h, Mathf::Lerp(layout_.riverBedY, h, t));
  }
  const float hd = HarbourDistance(x, z);
  if (hd < layout_.harbourBank) {
    const float t = Smooth01(hd / std::max(0.01f, layout_.harbourBank));
    h = std::min(h, Mathf::Lerp(layout_.harbourBedY, h, t));
  }
  return h;
}

bool CityModel::OnBridge(float x, float z, float* top) const {
  for (const CityBridge& b : bridges_) {
    const float yaw = b.yaw * Mathf::Deg2Rad;
    const float dx = x - b.center.x, dz = z - b.center.y;
    // Into the bridge's frame: along = its forward (sin, cos), across = right.
    const float along = dx * std::sin(yaw) + dz * std::cos(yaw);
    const float across = dx * std::cos(yaw) - dz * std::sin(yaw);
    if (std::fabs(along) <= b.length / 2 && std::fabs(across) <= b.width / 2) {
      if (top) *top = b.top;
      return true;
    }
  }
  return false;
}

float CityModel::SurfaceHeight(float x, float z) const {
  float top = 0;
  const float ground = GroundHeight(x, z);
  if (OnBridge(x, z, &top)) return std::max(top, ground);
  return ground;
}

void CityModel::FindBridges() {
  const std::vector<Vector2>& river = layout_.riverPath;
  const float span = layout_.riverWidth / 2 + layout_.riverBank + layout_.bridgeMargin;
  for (const CityRoad& road : roads_) {
    int count = 0;
    for (size_t i = 1; i < road.path.size(); ++i) {
      for (size_t k = 1; k < river.size(); ++k) {
        Vector2 at;
        if (!SegmentsCross(road.path[i - 1], road.path[i], river[k - 1], river[k], at)) continue;
        const Vector2 dir = road.path[i] - road.path[i - 1];
        const Vector2 flow = river[k] - river[k - 1];
        const float dirLen = std::hypot(dir.x, dir.y), flowLen = std::hypot(flow.x, flow.y);
        const float sine =
            std::fabs(dir.x * flow.y - dir.y * flow.x) / std::max(1e-3f, dirLen * flowLen);
        CityBridge bridge;
        bridge.name = "Bridge_" + road.name + (count ? "_" + std::to_string(count + 1) : "");
        bridge.center = at;
        bridge.yaw = std::atan2(dir.x, dir.y) * Mathf::Rad2Deg;
        bridge.length = 2 * span / std::max(0.35f, sine);
        bridge.width = road.width + 1;
        bridge.top = HillHeight(at.x, at.y);
        bridges_.push_back(bridge);
        ++count;
      }
    }
  }
}

int CityModel::Column(float x) const {
  return std::clamp(static_cast<int>((x - layout_.terrainMin.x) / cell_), 0, grid_ - 1);
}
int CityModel::Row(float z) const {
  return std::clamp(static_cast<int>((z - layout_.terrainMin.y) / cell_), 0, grid_ - 1);
}

uint8_t CityModel::CellAt(int col, int row) const {
  if (col < 0 || row < 0 || col >= grid_ || row >= grid_) return kTaken;
  return cells_[Index(col, row)];
}

void CityModel::Rasterise(Vector2 a, Vector2 b, float halfWidth, uint8_t cell, int surface,
                          bool overwrite) {
  const int c0 = Column(std::min(a.x, b.x) - halfWidth), c1 = Column(std::max(a.x, b.x) + halfWidth);
  const int r0 = Row(std::min(a.y, b.y) - halfWidth), r1 = Row(std::max(a.y, b.y) + halfWidth);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const Vector2 p(layout_.terrainMin.x + (c + 0.5f) * cell_, layout_.terrainMin.y + (r + 0.5f) * cell_);
      if (SegmentDistance(p, a, b) > halfWidth) continue;
      uint8_t& slot = cells_[Index(c, r)];
      if (overwrite || cell > slot) slot = cell;
      surface_[Index(c, r)] = static_cast<uint8_t>(surface);
    }
  }
}

void CityModel::PaveRoads() {
  // Water and its banks first; roads then pave over the banks where bridges
  // carry them (the cell stays water, so nothing is built there).
  const std::vector<Vector2>& river = layout_.riverPath;
  for (size_t i = 1; i < river.size(); ++i)
    Rasterise(river[i - 1], river[i], layout_.riverWidth / 2 + layout_.riverBank, kWater,
              kSurfaceSand, true);
  if (layout_.hasHarbour) {
    const float m = layout_.harbourBank;
    for (int r = Row(layout_.harbourMin.y - m); r <= Row(layout_.harbourMax.y + m); ++r)
      for (int c = Column(layout_.harbourMin.x - m); c <= Column(layout_.harbourMax.x + m); ++c) {
        const float x = layout_.terrainMin.x + (c + 0.5f) * cell_;
        const float z = layout_.terrainMin.y + (r + 0.5f) * cell_;
        if (HarbourDistance(x, z) > m) continue;
        cells_[Index(c, r)] = kWater;
        surface_[Index(c, r)] = kSurfaceSand;
      }
  }
  for (const CityArea& area : layout_.areas)
    for (int r = Row(area.min.y); r <= Row(area.max.y); ++r)
      for (int c = Column(area.min.x); c <= Column(area.max.x); ++c) {
        uint8_t& slot = cells_[Index(c, r)];
        if (slot == kWater) continue;
        slot = std::max<uint8_t>(slot, kRoad);
        surface_[Index(c, r)] = static_cast<uint8_t>(area.surface);
      }
  for (const CityRoad& road : roads_)
    for (size_t i = 1; i < road.path.size(); ++i)
      Rasterise(road.path[i - 1], road.path[i], road.width / 2, road.course ? kCourse : kRoad,
                road.surface, false);
}

bool CityModel::IsClear(Vector2 min, Vector2 max, float margin, bool allowCourses) const {
  const int c0 = Column(min.x - margin), c1 = Column(max.x + margin);
  const int r0 = Row(min.y - margin), r1 = Row(max.y + margin);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const uint8_t cell = cells_[Index(c, r)];
      if (cell == kFree || (allowCourses && cell == kCourse)) continue;
      return false;
    }
  return true;
}

void CityModel::Take(Vector2 min, Vector2 max) {
  for (int r = Row(min.y); r <= Row(max.y); ++r)
    for (int c = Column(min.x); c <= Column(max.x); ++c) {
      uint8_t& slot = cells_[Index(c, r)];
      if (slot == kFree) slot = kTaken;
    }
}

}  // namespace vantrel
