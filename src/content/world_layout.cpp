/*
 * Turns the city's JSON text into a CityLayout and answers the builders' questions about height
 * and free ground through CityModel. CityLayoutData reads the data file once and passes it to
 * ParseCityLayout, which runs one reader per section and stops at the first that fails. A
 * CityModel then joins courses and streets into one road list, finds the bridges and paints a grid
 * of cell kinds and surfaces. Heights come from formulas, not from that grid. Builders ask IsClear
 * and record what they place with Take, so their order decides who gets the ground.
 */
#include "content/world_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/data_files.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

constexpr const char* kCityFile = "city.json";

// In the order of CitySurface.
constexpr const char* kSurfaceNames[] = {"asphalt", "grass", "dirt", "sand"};

// The kinds of scenery the builders know; any other would place nothing.
constexpr const char* kSceneryKinds[] = {"tree", "container", "parkedCar", "lamp"};

// The kinds of props the builders know.
constexpr const char* kPropKinds[] = {"cone", "barrier", "bin", "crate", "stall"};

// The physics engine has 32 layers.
constexpr int kLastLayer = 31;

using Need = JsonReader::Need;
constexpr Need kRequired = JsonReader::kRequired;

// A polyline of at least two [x, z] points.
bool ReadPath(const JsonReader& r, const char* key, std::vector<Vector2>& out) {
  // Points are appended, so `out` should come in empty. A failure midway leaves the points read so
  // far, which does no harm while the caller drops the whole layout.
  const std::optional<JsonReader> path = r.Array(key, kRequired, 2);
  if (!path) return false;
  for (std::size_t i = 0; i < path->size(); ++i) {
    Vector2 point;
    if (!path->Vector2(i, point, kRequired)) return false;
    out.push_back(point);
  }
  return true;
}

// [r, g, b], each 0..1.
bool ReadColor(const JsonReader& r, JsonReader::Key key, Color& out, Need need) {
  // `rgb` stays empty when an optional colour is absent, and `out` then keeps the caller's
  // default.
  std::vector<float> rgb;
  if (!r.Numbers(key, rgb, 3, 3, 0, 1, need)) return false;
  if (!rgb.empty()) out = Color(rgb[0], rgb[1], rgb[2], 1);
  return true;
}

// One of a fixed set of names, stored as its index in `names`; `out` comes
// in as the index of the default name.
template <size_t N>
bool ReadName(const JsonReader& r, const char* key, const char* const (&names)[N], int& out,
              const char* problem) {
  // Starting from the default's name means that an absent key finds that same name in the loop and
  // leaves `out` unchanged.
  std::string name = names[out];
  if (!r.String(key, name)) return false;
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      out = static_cast<int>(i);
      return true;
    }
  return r.Fail(key, problem);
}

bool ReadSurface(const JsonReader& r, int& surface) {
  return ReadName(r, "surface", kSurfaceNames, surface, "must be asphalt, grass, dirt or sand");
}

// Eases from 0 to 1 with no slope at either end, so banks meet the bed and the land without a
// crease: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Where segments a-b and c-d cross, if they do.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& at) {
  // Solves a + r*t = c + s*u with cross products. For (0,0)-(10,0) and (5,-5)-(5,5) the
  // denominator is 100, t and u are both 0.5 and the crossing is (5, 0). Parallel segments,
  // overlapping ones included, count as not crossing.
  const Vector2 r = b - a, s = d - c;
  const float denom = r.x * s.y - r.y * s.x;
  if (std::fabs(denom) < 1e-6f) return false;
  const Vector2 ca = c - a;
  const float t = (ca.x * s.y - ca.y * s.x) / denom;
  const float u = (ca.x * r.y - ca.y * r.x) / denom;
  // The ends belong to the segments, so touching at an end point counts as a crossing.
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = a + r * t;
  return true;
}

bool ReadTerrain(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> t = root.Object("terrain");
  if (!t || !t->Vector2("min", city.terrainMin) || !t->Number("size", city.terrainSize, 1) ||
      !t->Number("floorY", city.floorY) || !t->Number("heightRange", city.heightRange, 1) ||
      !t->Int("resolution", city.resolution, 2, 4097) ||
      !t->Int("splatResolution", city.splatResolution, 1, 4096) ||
      !t->Number("edgeStart", city.edgeStart) || !t->Number("edgeSlope", city.edgeSlope))
    return false;
  // A file's layer list replaces the default one; an empty list keeps it.
  const std::optional<JsonReader> layers = t->Array("layers");
  if (!layers) return false;
  if (layers->size() > 0) city.layerNames.clear();
  for (std::size_t i = 0; i < layers->size(); ++i) {
    std::string name;
    if (!layers->String(i, name, kRequired)) return false;
    city.layerNames.push_back(std::move(name));
  }
  return true;
}

bool ReadHills(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("hills");
  // A list that could not be read skips the loop and makes the last line return false. The other
  // list readers have the same shape.
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> h = list->Object(i, kRequired);
    CityHill hill;
    if (!h || !h->String("name", hill.name) || !h->Vector2("center", hill.center) ||
        !h->Number("radius", hill.radius, 0) || !h->Number("height", hill.height))
      return false;
    // The height formula divides by the radius.
    hill.radius = std::max(1.0f, hill.radius);
    city.hills.push_back(hill);
  }
  return list.has_value();
}

bool ReadWater(const JsonReader& root, CityLayout& city) {
  // A city may have no river: the path then stays empty and RiverDistance answers infinity. Once
  // the section is there, its path is required.
  if (root.Has("river")) {
    const std::optional<JsonReader> r = root.Object("river");
    if (!r || !r->Number("width", city.riverWidth, 0) || !r->Number("bank", city.riverBank, 0) ||
        !r->Number("bedY", city.riverBedY) || !r->Number("waterY", city.riverWaterY) ||
        !ReadPath(*r, "path", city.riverPath))
      return false;
  }
  if (root.Has("harbour")) {
    const std::optional<JsonReader> h = root.Object("harbour");
    if (!h || !h->Vector2("min", city.harbourMin, kRequired) ||
        !h->Vector2("max", city.harbourMax, kRequired) || !h->Number("bank", city.harbourBank, 0) ||
        !h->Number("bedY", city.harbourBedY) || !h->Number("waterY", city.harbourWaterY))
      return false;
    // Set only after every harbour field has been read, since the model uses the rectangle solely
    // on the strength of this flag.
    city.hasHarbour = true;
  }
  const std::optional<JsonReader> b = root.Object("bridge");
  return b && b->Number("thickness", city.bridgeThickness, 0) &&
         b->Number("railHeight", city.bridgeRailHeight, 0) &&
         b->Number("margin", city.bridgeMargin, 0);
}

bool ReadStreets(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("streets");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> s = list->Object(i, kRequired);
    CityRoad road;
    road.name = "Street";
    if (!s || !s->String("name", road.name) || !s->Number("width", road.width, 0) ||
        !ReadSurface(*s, road.surface) || !s->Bool("traffic", road.traffic) ||
        !ReadPath(*s, "path", road.path))
      return false;
    // File order matters: where streets cross, the one later in the list gives the ground its
    // surface.
    city.streets.push_back(std::move(road));
  }
  return list.has_value();
}

bool ReadAreas(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("areas");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> a = list->Object(i, kRequired);
    CityArea area;
    area.name = "Area";
    if (!a || !a->String("name", area.name) || !a->Vector2("min", area.min, kRequired) ||
        !a->Vector2("max", area.max, kRequired) || !ReadSurface(*a, area.surface))
      return false;
    city.areas.push_back(area);
  }
  return list.has_value();
}

bool ReadDistricts(const JsonReader& root, CityLayout& city) {
  const Color grey(0.6f, 0.6f, 0.6f, 1);
  const std::optional<JsonReader> list = root.Array("districts");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> d = list->Object(i, kRequired);
    CityDistrict district;
    district.name = "District";
    if (!d || !d->String("name", district.name) || !d->Vector2("min", district.min, kRequired) ||
        !d->Vector2("max", district.max, kRequired) || !d->Int("spot", district.spot, 0))
      return false;
    const std::optional<JsonReader> b = d->Object("buildings");
    if (!b || !b->Number("cell", district.cell, 0) || !b->Number("fill", district.fill, 0, 1) ||
        !b->Number("minHeight", district.minHeight, 0) ||
        !b->Number("maxHeight", district.maxHeight, 0) ||
        !b->Number("setback", district.setback, 0))
      return false;
    // Smaller cells would cover the district with slivers.
    district.cell = std::max(10.0f, district.cell);
    const std::optional<JsonReader> colors = d->Array("colors");
    if (!colors) return false;
    for (std::size_t c = 0; c < colors->size(); ++c) {
      Color color = grey;
      if (!ReadColor(*colors, c, color, kRequired)) return false;
      district.colors.push_back(color);
    }
    // The building code picks a colour by index without looking for an empty list, so each
    // district must leave here with at least one.
    if (district.colors.empty()) district.colors.push_back(grey);
    city.districts.push_back(std::move(district));
  }
  return list.has_value();
}

bool ReadLandmarks(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("landmarks");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> l = list->Object(i, kRequired);
    CityLandmark mark;
    mark.name = "Landmark";
    mark.size = {10, 10, 10};
    mark.color = Color(0.7f, 0.7f, 0.7f, 1);
    if (!l || !l->String("name", mark.name) || !l->Vector2("center", mark.center) ||
        !l->Vector3("size", mark.size) ||
        !ReadColor(*l, "color", mark.color, JsonReader::kOptional) ||
        !l->Number("tower", mark.tower, 0))
      return false;
    // The vector is read without a range, so its sign is checked here. Zero is let through.
    if (mark.size.x < 0 || mark.size.y < 0 || mark.size.z < 0)
      return l->Fail("size", "must not be negative");
    city.landmarks.push_back(mark);
  }
  return list.has_value();
}

bool ReadScenery(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("scenery");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> s = list->Object(i, kRequired);
    CityScenery group;
    group.name = "Scenery";
    int kind = 0;
    if (!s || !s->String("name", group.name) ||
        !ReadName(*s, "kind", kSceneryKinds, kind, "must be tree, container, parkedCar or lamp") ||
        !s->Int("layer", group.layer, 0, kLastLayer) || !s->Number("spacing", group.spacing, 0) ||
        !s->Number("fill", group.fill, 0, 1) || !s->Bool("streets", group.alongStreets) ||
        !s->Bool("blocksCourses", group.blocksCourses))
      return false;
    // The name is taken from the table, so the builders' string comparisons see only the listed
    // kinds.
    group.kind = kSceneryKinds[kind];
    // Closer spacing would fill the ground solid.
    group.spacing = std::max(2.0f, group.spacing);
    // Along the streets the streets say where; elsewhere the group needs its
    // rectangle.
    const Need corners = group.alongStreets ? JsonReader::kOptional : kRequired;
    if (!s->Vector2("min", group.min, corners) || !s->Vector2("max", group.max, corners))
      return false;
    city.scenery.push_back(group);
  }
  return list.has_value();
}

bool ReadProps(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("props");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> s = list->Object(i, kRequired);
    CityPropGroup group;
    group.name = "Props";
    int kind = 0;
    if (!s || !s->String("name", group.name) ||
        !ReadName(*s, "kind", kPropKinds, kind, "must be cone, barrier, bin, crate or stall") ||
        !s->Number("spacing", group.spacing, 0) || !s->Number("fill", group.fill, 0, 1) ||
        !s->Bool("streets", group.alongStreets))
      return false;
    group.kind = kPropKinds[kind];
    // Closer spacing would stand the props in one another.
    group.spacing = std::max(3.0f, group.spacing);
    // As with the scenery, the rectangle may be left out only for a group that follows the
    // streets.
    const Need corners = group.alongStreets ? JsonReader::kOptional : kRequired;
    if (!s->Vector2("min", group.min, corners) || !s->Vector2("max", group.max, corners))
      return false;
    city.props.push_back(group);
  }
  return list.has_value();
}

// A course holds only a spot number, width and surface. Its path comes from the track spot with
// that id when the CityModel is made, so an unknown id passes here and is skipped there.
bool ReadCourses(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> list = root.Array("courses");
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> c = list->Object(i, kRequired);
    CityCourse course;
    if (!c || !c->Int("spot", course.spot, 0) || !c->Number("width", course.width, 0) ||
        !ReadSurface(*c, course.surface))
      return false;
    city.courses.push_back(course);
  }
  return list.has_value();
}

bool ReadTraffic(const JsonReader& root, CityLayout& city) {
  const std::optional<JsonReader> t = root.Object("traffic");
  std::vector<float> speed;
  if (!t || !t->Number("laneOffset", city.laneOffset, 0) ||
      !t->Number("spacing", city.laneSpacing, 0) || !t->Numbers("speed", speed, 2, 2, 0))
    return false;
  // The lanes are cut into pieces of this length.
  city.laneSpacing = std::max(1.0f, city.laneSpacing);
  // The list holds exactly two speeds, lowest first; without it both defaults stay. Their order is
  // not checked.
  if (!speed.empty()) {
    city.trafficMinSpeed = speed[0];
    city.trafficMaxSpeed = speed[1];
  }
  return true;
}

}  // namespace

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = Vector2::Dot(ab, ab);
  // The foot of the perpendicular is held within the segment. For (0,0)-(10,0) and p = (13, 4), t
  // is cut from 1.3 to 1 and the distance is 5. A segment of no length is measured as the point
  // `a`, which avoids dividing by zero.
  const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vector2 q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}

float PolylineDistance(Vector2 p, const std::vector<Vector2>& path) {
  // An empty path stays infinitely far, so "nearer than" tests on it fail. A single point has no
  // segment and is measured by itself below.
  float best = Mathf::Infinity;
  for (size_t i = 1; i < path.size(); ++i)
    best = std::min(best, SegmentDistance(p, path[i - 1], path[i]));
  if (path.size() == 1) best = std::hypot(p.x - path[0].x, p.y - path[0].y);
  return best;
}

float CityHash(int a, int b, int salt) {
  // Unsigned arithmetic wraps without trouble, also for negative inputs. Every placement hangs on
  // these constants: changing one rebuilds the city in another arrangement.
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
               static_cast<uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The result runs from 0 to 1 with both ends possible, so a caller who turns it into an index
  // must scale by slightly less than the count.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

bool ParseCityLayout(const std::string& text, CityLayout& out, std::string& error,
                     const std::string& file) {
  // `out` is reset first and filled only at the end from a local layout, so a failed parse leaves
  // the defaults and never a half-read city.
  out = CityLayout();
  const JsonReader root = JsonReader::Parse(text, file);
  CityLayout city;
  const bool read = root.ok() && root.Vector2("center", city.center) && ReadTerrain(root, city) &&
                    ReadHills(root, city) && ReadWater(root, city) && ReadStreets(root, city) &&
                    ReadAreas(root, city) && ReadDistricts(root, city) &&
                    ReadLandmarks(root, city) && ReadScenery(root, city) && ReadProps(root, city) &&
                    ReadCourses(root, city) && ReadTraffic(root, city);
  if (!read) {
    error = root.error();
    return false;
  }
  out = std::move(city);
  return true;
}

const CityLayout& CityLayoutData() {
  // Loaded on the first call and kept for the run, so later edits to the file have no effect. A
  // missing or faulty file is logged and gives the default layout, so callers need no error path.
  static const CityLayout layout = [] {
    CityLayout parsed;
    std::string tried;
    const std::optional<DataFileText> text = ReadDataFile(kCityFile, &tried);
    if (!text) {
      Debug::LogError(std::string("city: cannot read ") + kCityFile + " (tried " + tried +
                      "); the city is open ground");
      return parsed;
    }
    std::string error;
    if (!ParseCityLayout(text->text, parsed, error, text->path))
      Debug::LogError("city: " + error + "; the city is open ground");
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
    // The loop runs to the end, so of several spots with one id the last is used. A course whose
    // spot is missing or has no nodes gets no road.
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
    // The road starts at the respawn point and runs through the spawn start to the nodes, so both
    // places are paved.
    road.path.push_back(flat(spot->respawn.position));
    road.path.push_back(flat(spot->spawnStart.position));
    for (const Vector3& n : spot->nodes) road.path.push_back(flat(n));
    // The car reappears at forceRespawn after a win: a short spur from the
    // nearest node of the course takes it back onto the road.
    CityRoad spur = road;
    spur.name += "_Exit";
    spur.path.clear();
    roads_.push_back(std::move(road));
    if (!spot->forceRespawn) continue;
    const Vector2 exit = flat(spot->forceRespawn->position);
    // The nodes are not empty here, as checked above, so the result can be dereferenced. Distances
    // are taken in the ground plane, without height.
    const auto nearest = std::min_element(
        spot->nodes.begin(), spot->nodes.end(), [&](const Vector3& a, const Vector3& b) {
          return Vector2::Distance(flat(a), exit) < Vector2::Distance(flat(b), exit);
        });
    spur.path = {flat(*nearest), exit};
    roads_.push_back(std::move(spur));
  }
  for (const CityRoad& street : layout_.streets) roads_.push_back(street);
  // At least one cell, so that the division below holds. A terrain of 2000 with 500 cells a side
  // has cells of 4 units.
  grid_ = std::max(1, layout_.splatResolution);
  cell_ = layout_.terrainSize / static_cast<float>(grid_);
  cells_.assign(static_cast<size_t>(grid_) * grid_, kFree);
  surface_.assign(cells_.size(), kSurfaceGrass);
  // Both passes walk roads_, which must be complete by now; paving also needs the grid set up
  // above.
  FindBridges();
  PaveRoads();
}

float CityModel::HillHeight(float x, float z) const { return CityHillHeight(layout_, x, z); }

float CityHillHeight(const CityLayout& layout, float x, float z) {
  float h = 0;
  for (const CityHill& hill : layout.hills) {
    const float dx = x - hill.center.x, dz = z - hill.center.y;
    // The squared share of the radius, which saves a square root. With radius 100 and height 20, a
    // point 50 from the centre has 0.25 and gains 20 * 0.75 * 0.75 = 11.25. Overlapping hills add
    // up.
    const float u2 = (dx * dx + dz * dz) / (hill.radius * hill.radius);
    // A smooth bump that is exactly flat beyond its radius, so hills never
    // tilt the streets of the flat districts.
    if (u2 < 1) h += hill.height * (1 - u2) * (1 - u2);
  }
  // Measured from the world's origin along the larger axis, so the rim is square. With edgeStart
  // 900 and slope 0.5, the ground at x = 1000 is raised by 50.
  const float edge = std::max(std::fabs(x), std::fabs(z));
  if (edge > layout.edgeStart) h += (edge - layout.edgeStart) * layout.edgeSlope;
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
  // Inside, the result is minus the distance to the nearest side: in a harbour from (0,0) to
  // (100,50), the point (10,20) gives -10. Outside, (103,54) gives 5.
  if (dx == 0 && dz == 0) return -std::min({x - lo.x, hi.x - x, z - lo.y, hi.y - z});
  return std::hypot(dx, dz);
}

float CityModel::GroundHeight(float x, float z) const {
  float h = HillHeight(x, z);
  const float half = layout_.riverWidth / 2;
  const float d = RiverDistance(x, z);
  if (d < half + layout_.riverBank) {
    // Zero up to the water's half width, so the bed is flat, then rising over the bank. With width
    // 40, bank 10, bed -6 and land at 0, a point 25 from the middle lies at -3. The lower limit
    // keeps a bank of 0 from dividing by zero.
    const float t = Smooth01((d - half) / std::max(0.01f, layout_.riverBank));
    // The minimum means that water only ever digs: ground already below the bed is not raised.
    h = std::min(h, Mathf::Lerp(layout_.riverBedY, h, t));
  }
  // Works on the height the river has left, so where the two meet the deeper one counts. Negative
  // distances inside the harbour give t = 0, the bed.
  const float hd = HarbourDistance(x, z);
  if (hd < layout_.harbourBank) {
    const float t = Smooth01(hd / std::max(0.01f, layout_.harbourBank));
    h = std::min(h, Mathf::Lerp(layout_.harbourBedY, h, t));
  }
  return h;
}

bool CityModel::OnBridge(float x, float z, float* top) const {
  for (const CityBridge& b : bridges_) {
    // `top` is written only on a hit; the first bridge whose rectangle holds the point wins.
    const float yaw = b.yaw * Mathf::Deg2Rad;
    const float dx = x - b.center.x, dz = z - b.center.y;
    // Into the bridge's frame: along = its forward (sin, cos), across = right.
    const float along = dx * std::sin(yaw) + dz * std::cos(yaw);
    // At a yaw of 90 degrees `along` is dx and `across` is -dz, as for a bridge running along x.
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
  // The higher of deck and ground, so nothing placed on a deck is buried where its end runs into
  // rising land.
  if (OnBridge(x, z, &top)) return std::max(top, ground);
  return ground;
}

void CityModel::FindBridges() {
  const std::vector<Vector2>& river = layout_.riverPath;
  // Half of what a bridge must reach when it crosses squarely: half the water, one bank and the
  // margin.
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
        // The sine of the angle between road and river, 1 for a square crossing. The lower limit
        // avoids dividing by zero for a segment of no length.
        const float sine =
            std::fabs(dir.x * flow.y - dir.y * flow.x) / std::max(1e-3f, dirLen * flowLen);
        CityBridge bridge;
        // A road's first bridge has no number; the second ends in "_2".
        bridge.name = "Bridge_" + road.name + (count ? "_" + std::to_string(count + 1) : "");
        bridge.center = at;
        bridge.yaw = std::atan2(dir.x, dir.y) * Mathf::Rad2Deg;
        // A slanting road is over the water for longer. With a span of 30 a square crossing needs
        // 60, one at 30 degrees 120. The limit of 0.35 stops nearly parallel crossings at about
        // 171.
        bridge.length = 2 * span / std::max(0.35f, sine);
        bridge.width = road.width + 1;
        // The land's height before the river is cut into it, which is the level of the road on
        // both sides; GroundHeight would give the river bed.
        bridge.top = HillHeight(at.x, at.y);
        bridge.course = road.course;
        bridges_.push_back(bridge);
        ++count;
      }
    }
  }
}

int CityModel::Column(float x) const {
  // Positions beyond the terrain fall into the edge cells, so the result is always a valid index.
  // A box outside the terrain is therefore judged by the edge.
  return std::clamp(static_cast<int>((x - layout_.terrainMin.x) / cell_), 0, grid_ - 1);
}
int CityModel::Row(float z) const {
  return std::clamp(static_cast<int>((z - layout_.terrainMin.y) / cell_), 0, grid_ - 1);
}

uint8_t CityModel::CellAt(int col, int row) const {
  // Unlike Column and Row this does not clamp: outside the grid counts as taken.
  if (col < 0 || row < 0 || col >= grid_ || row >= grid_) return kTaken;
  return cells_[Index(col, row)];
}

void CityModel::Rasterise(Vector2 a, Vector2 b, float halfWidth, uint8_t cell, int surface,
                          bool overwrite) {
  const int c0 = Column(std::min(a.x, b.x) - halfWidth),
            c1 = Column(std::max(a.x, b.x) + halfWidth);
  const int r0 = Row(std::min(a.y, b.y) - halfWidth), r1 = Row(std::max(a.y, b.y) + halfWidth);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const Vector2 p(layout_.terrainMin.x + (c + 0.5f) * cell_,
                      layout_.terrainMin.y + (r + 0.5f) * cell_);
      // A cell belongs to the strip when its centre does. The distance to the segment rounds the
      // ends, which closes the gaps at the bends of a path.
      if (SegmentDistance(p, a, b) > halfWidth) continue;
      uint8_t& slot = cells_[Index(c, r)];
      // Without `overwrite` the higher cell kind stays, which is how water survives a road laid
      // across it. The surface is written either way, so the last call decides what the ground
      // looks like.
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
        // The scan covers the widened rectangle; this cuts its corners round, as the bank in
        // GroundHeight is.
        if (HarbourDistance(x, z) > m) continue;
        cells_[Index(c, r)] = kWater;
        surface_[Index(c, r)] = kSurfaceSand;
      }
  }
  for (const CityArea& area : layout_.areas)
    for (int r = Row(area.min.y); r <= Row(area.max.y); ++r)
      for (int c = Column(area.min.x); c <= Column(area.max.x); ++c) {
        uint8_t& slot = cells_[Index(c, r)];
        // An area never covers water, neither kind nor surface. Unlike a road it fills each cell
        // its rectangle touches, without testing the centre.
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
  // Every cell the widened box touches must pass, so the answer errs towards "not clear" by up to
  // a cell. A box of no size works too, and tests the ground around one point.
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
      // Only free cells change. Roads, courses and water keep their kind, so later tests can still
      // tell them apart. Whole cells are taken, so a small box on a corner between cells blocks
      // all four.
      if (slot == kFree) slot = kTaken;
    }
}

}  // namespace vantrel
