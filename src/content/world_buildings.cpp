// The city's buildings, landmarks and scenery. Each district's buildings
// are one object with one merged mesh and a box collider per building, so a
// city of several hundred buildings stays a few dozen objects. Placement is
// a fixed function of the layout (CityHash), the same in every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "content/world_parts.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/render/surface_textures.h"

namespace vantrel {

namespace {

// The lowest ground under a footprint, so that a building on a slope never
// floats above it.
float BaseHeight(const CityModel& model, Vector2 min, Vector2 max) {
  // Nine samples, the corners, edge middles and centre, stand for the whole footprint; a dip
  // between them goes unseen. Starting from infinity lets the first sample set the value.
  float base = Mathf::Infinity;
  for (float fx : {0.0f, 0.5f, 1.0f})
    for (float fz : {0.0f, 0.5f, 1.0f})
      base = std::min(
          base, model.GroundHeight(Mathf::Lerp(min.x, max.x, fx), Mathf::Lerp(min.y, max.y, fz)));
  return base;
}

// A group object holding colliders and one merged mesh.
struct Group {
  GameObject* go = nullptr;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  int count = 0;

  // The object enters the scene right here, so a group that ends up placing nothing still leaves
  // its named, empty object behind. It is never moved, so collider centres and mesh vertices can
  // both be given in world coordinates.
  Group(const std::string& name, int layer) {
    go = GameObject::Create(name);
    go->setLayer(layer);
    mesh->name = name;
  }
  // With `collide` false the box is only drawn, as for the heads of the street lamps, which no car
  // can reach.
  void Box(Vector3 centre, Vector3 size, Color color, bool collide = true) {
    if (collide) {
      auto* box = go->AddComponent<BoxCollider>();
      box->setCenter(centre);
      box->setSize(size);
    }
    Meshes::Append(*mesh, *Meshes::Box(size, color), centre);
    ++count;
  }
  // A building: walls showing the window rows of the building front, in
  // whole bays and floors from the ground up, and a darker flat roof.
  void Building(Vector3 centre, Vector3 size, Color color) {
    // One box collider stands for the whole building; the quads below are only for drawing.
    auto* box = go->AddComponent<BoxCollider>();
    box->setCenter(centre);
    box->setSize(size);
    const Vector3 half = size * 0.5f;
    const float bottom = centre.y - half.y, top = centre.y + half.y;
    const Vector3 up = Vector3::up();
    for (const Vector3 n :
         {Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::back()}) {
      // Seen from outside: `right` runs to the viewer's right.
      const Vector3 right = Vector3::Cross(n, up);
      // For the normal (1, 0, 0) the cross product with up is (0, 0, 1), so the width of that wall
      // is size.z. The opposite wall gives (0, 0, -1), hence the absolute value.
      const float width = std::fabs(Vector3::Dot(right, size));
      const Vector3 face = centre + Vector3(n.x * half.x, 0, n.z * half.z);
      const Vector3 left = face - right * (width / 2), far = face + right * (width / 2);
      // The width is rounded to half tiles, with half a tile as the least, so that no window
      // column is cut at a corner: a wall of 2.6 tiles gives 5.2, rounds to 5 and shows 2.5 tiles.
      // The height below is not rounded, so the top row may be cut by the roof line.
      const float u = std::max(1.0f, std::round(width / SurfaceTextures::kFacadeTileWidth * 2)) / 2;
      const float v = size.y / SurfaceTextures::kFacadeTileHeight;
      Quad({left.x, bottom, left.z}, {left.x, top, left.z}, {far.x, top, far.z},
           {far.x, bottom, far.z}, n, {Vector2(0, 0), Vector2(0, v), Vector2(u, v), Vector2(u, 0)},
           color);
    }
    // All four roof corners take the same texture point, which gives one even tone from the facade
    // texture. So the roof needs no material of its own and stays in the merged mesh.
    const Vector2 plain(SurfaceTextures::kFacadePlainU, SurfaceTextures::kFacadePlainV);
    const float x0 = centre.x - half.x, x1 = centre.x + half.x;
    const float z0 = centre.z - half.z, z1 = centre.z + half.z;
    Quad({x0, top, z0}, {x0, top, z1}, {x1, top, z1}, {x1, top, z0}, up,
         {plain, plain, plain, plain}, color * 0.55f);
    ++count;
  }
  // Call once, after the last piece: the bounds must cover all that was added. An empty mesh gets
  // no renderer. Without a material the mesh goes through ShowCityMesh; with one, the filter and
  // renderer are added here.
  void Finish(std::shared_ptr<Material> material = nullptr) {
    mesh->RecalculateBounds();
    if (mesh->vertexCount() == 0) return;
    if (!material) {
      ShowCityMesh(*go, mesh, "");
      return;
    }
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->setMaterial(std::move(material));
  }

 private:
  // Corners in order bottom left, top left, top right, bottom right as seen
  // from the side `normal` points to: a clockwise front.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, std::array<Vector2, 4> uv,
            Color color) {
    // Taken before the corners are pushed, since the indices count from the first new vertex: with
    // 8 vertices present the triangles are 8, 9, 10 and 8, 10, 11. The four vertex arrays must
    // grow together.
    const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
    const Vector3 corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
      mesh->vertices.push_back(corners[i]);
      mesh->normals.push_back(normal);
      mesh->uv.push_back(uv[static_cast<size_t>(i)]);
      // The alpha is set to 1 whatever the caller's shaded colour carries.
      mesh->colors.push_back(Color(color.r, color.g, color.b, 1));
    }
    mesh->triangles.insert(mesh->triangles.end(),
                           {base, base + 1, base + 2, base, base + 2, base + 3});
  }
};

// The building fronts' lit material, shared by every district.
std::shared_ptr<Material> FacadeMaterial() {
  // Built on the first call, then handed out again, so a change to the returned material shows on
  // every landmark and district.
  static const std::shared_ptr<Material> facade = [] {
    auto m = CityMaterial("Facade", Color::white());
    m->mainTexture = SurfaceTextures::Facade();
    return m;
  }();
  return facade;
}

// A parked car may stand on a lot (paved, but no street) and, when its group
// is hidden during missions, on a course; never on water, a street or
// something else.
bool ParkingClear(const CityModel& model, Vector2 min, Vector2 max, bool onCourses) {
  // Lots and streets both carry kRoad in the grid, so this scan lets either pass; the distance
  // test further down tells them apart. The scan reaches one unit past the car on each side.
  for (int r = model.Row(min.y - 1); r <= model.Row(max.y + 1); ++r)
    for (int c = model.Column(min.x - 1); c <= model.Column(max.x + 1); ++c) {
      const uint8_t cell = model.CellAt(c, r);
      if (cell == CityModel::kWater || cell == CityModel::kTaken) return false;
      if (cell == CityModel::kCourse && !onCourses) return false;
    }
  // Only the middle is measured. The 4 units of margin cover the car's half diagonal of about 2.3,
  // so a street 10 wide turns away any car whose middle is nearer than 9 to its centre line.
  const Vector2 mid = (min + max) * 0.5f;
  for (const CityRoad& road : model.roads())
    if (!road.course && PolylineDistance(mid, road.path) < road.width / 2 + 4) return false;
  return true;
}

void Tree(Group& group, const CityModel& model, Vector2 at, float scale) {
  const float y = model.GroundHeight(at.x, at.y);
  const float trunk = 4 * scale;
  // The collider covers the trunk alone; the crown can be driven through.
  auto* capsule = group.go->AddComponent<CapsuleCollider>();
  capsule->setCenter({at.x, y + trunk / 2, at.y});
  capsule->setRadius(0.35f * scale);
  capsule->setHeight(trunk);
  // The trunk and crown are unit shapes made once; each tree appends scaled copies. At scale 1 the
  // trunk is 4 high and the crown's centre sits 5.5 above the ground.
  static const std::shared_ptr<Mesh> trunkMesh =
      Meshes::Cylinder(0.3f, 1, 6, Color(0.4f, 0.28f, 0.16f, 1));
  static const std::shared_ptr<Mesh> crownMesh = Meshes::Sphere(1, 8, Color(0.2f, 0.42f, 0.18f, 1));
  Meshes::Append(*group.mesh, *trunkMesh, {at.x, y + trunk / 2, at.y}, Quaternion::identity(),
                 {scale, trunk, scale});
  Meshes::Append(*group.mesh, *crownMesh, {at.x, y + trunk + 1.5f * scale, at.y},
                 Quaternion::identity(), Vector3::one() * (2.6f * scale));
  ++group.count;
}

void ScatterGroup(CityModel& model, const CityScenery& scenery, int salt) {
  Group group(scenery.name, scenery.layer);
  // Both loops include the last index: a width of 100 with spacing 30 gives 3, so grid points at
  // 0, 30, 60 and 90.
  const int cols = static_cast<int>((scenery.max.x - scenery.min.x) / scenery.spacing);
  const int rows = static_cast<int>((scenery.max.y - scenery.min.y) / scenery.spacing);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      // Each choice draws from its own salt offset, so that size, place and colour don't move
      // together. The highest offset used is 8, well under the step of 29 between groups. A fill
      // of 0.3 keeps about three grid points in ten.
      if (CityHash(c, r, salt) > scenery.fill) continue;
      // The shift is at most 0.3 of the spacing either way, so with spacing 10 two neighbours stay
      // at least 4 apart. Points on the border may leave the rectangle by that much.
      const float jx = (CityHash(c, r, salt + 1) - 0.5f) * scenery.spacing * 0.6f;
      const float jz = (CityHash(c, r, salt + 2) - 0.5f) * scenery.spacing * 0.6f;
      const Vector2 at(scenery.min.x + c * scenery.spacing + jx,
                       scenery.min.y + r * scenery.spacing + jz);
      if (scenery.kind == "tree") {
        const Vector2 half(1.5f, 1.5f);
        if (!model.IsClear(at - half, at + half, 3)) continue;
        Tree(group, model, at, 0.8f + 0.5f * CityHash(c, r, salt + 3));
        model.Take(at - half, at + half);
      } else if (scenery.kind == "container") {
        const bool alongX = CityHash(c, r, salt + 4) < 0.5f;
        const Vector3 size = alongX ? Vector3(12.2f, 2.6f, 2.5f) : Vector3(2.5f, 2.6f, 12.2f);
        const Vector2 half(size.x / 2, size.z / 2);
        if (!model.IsClear(at - half, at + half, 3)) continue;
        const float y = BaseHeight(model, at - half, at + half);
        const Color colors[] = {{0.7f, 0.2f, 0.15f, 1},
                                {0.15f, 0.35f, 0.6f, 1},
                                {0.2f, 0.5f, 0.25f, 1},
                                {0.75f, 0.6f, 0.15f, 1}};
        // The hash can be exactly 1, so the factor stays just under 3: the stack is 1 to 3 high.
        // The 3.99 below keeps the colour index within 0 to 3 in the same way.
        const int stack = 1 + static_cast<int>(CityHash(c, r, salt + 5) * 2.99f);
        for (int k = 0; k < stack; ++k)
          group.Box({at.x, y + size.y * (k + 0.5f), at.y}, size,
                    colors[static_cast<int>(CityHash(c, r, salt + 6 + k) * 3.99f)]);
        model.Take(at - half, at + half);
      } else if (scenery.kind == "parkedCar") {
        const Vector3 size(1.8f, 1.4f, 4.2f);
        const Vector2 half(size.x / 2, size.z / 2);
        if (!ParkingClear(model, at - half, at + half, scenery.blocksCourses)) continue;
        const Color paint = Color::HSVToRGB(CityHash(c, r, salt + 7), 0.6f, 0.75f);
        group.Box({at.x, model.GroundHeight(at.x, at.y) + size.y / 2, at.y}, size, paint);
        model.Take(at - half, at + half);
      }
    }
  group.Finish();
}

// Street lamps on the right of every street, clear of all roads.
void StreetLamps(CityModel& model, const CityScenery& scenery) {
  Group group(scenery.name, scenery.layer);
  for (const CityRoad& road : model.roads()) {
    if (road.course) continue;
    for (size_t i = 1; i < road.path.size(); ++i) {
      const Vector2 a = road.path[i - 1], b = road.path[i];
      const Vector2 d = b - a;
      const float len = std::hypot(d.x, d.y);
      if (len < 1) continue;
      // The right-hand side of the travel direction in (x, z): heading (0, 1) gives (1, 0).
      const Vector2 dir = d / len, right(dir.y, -dir.x);
      // Starting half a spacing in keeps lamps off the joints of the path: a segment of 100 with
      // spacing 30 gets lamps at 15, 45 and 75.
      for (float s = scenery.spacing / 2; s < len; s += scenery.spacing) {
        const Vector2 at = a + dir * s + right * (road.width / 2 + 2.5f);
        bool clear = model.IsClear(at, at, 0.5f, false);
        // The street itself is tested too. Its own lamps pass on a straight stretch, standing 2.5
        // off the edge where 1.5 is asked, but not where the path bends back over them.
        for (const CityRoad& other : model.roads())
          if (clear && PolylineDistance(at, other.path) < other.width / 2 + 1.5f) clear = false;
        if (!clear || model.OnBridge(at.x, at.y)) continue;
        const float y = model.GroundHeight(at.x, at.y);
        group.Box({at.x, y + 3.5f, at.y}, {0.25f, 7, 0.25f}, Color(0.3f, 0.3f, 0.32f, 1));
        // The lamp head sits one unit back towards the road, since `right` has length 1.
        group.Box({at.x - right.x, y + 7, at.y - right.y}, {0.6f, 0.25f, 0.6f},
                  Color(1, 0.95f, 0.7f, 1), false);
        model.Take(at - Vector2(0.5f, 0.5f), at + Vector2(0.5f, 0.5f));
      }
    }
  }
  group.Finish();
}

}  // namespace

// Landmarks go where the layout puts them, with no test for free ground. They must therefore be
// built before the buildings and scenery, which then avoid the cells taken here.
void BuildCityLandmarks(CityModel& model) {
  for (const CityLandmark& mark : model.layout().landmarks) {
    Group group(mark.name, kLargeSceneryLayer);
    const Vector2 half(mark.size.x / 2, mark.size.z / 2);
    const float y = BaseHeight(model, mark.center - half, mark.center + half);
    group.Building({mark.center.x, y + mark.size.y / 2, mark.center.y}, mark.size, mark.color);
    if (mark.tower > 0) {
      // The tower stands against the low-z wall. For a landmark 20 by 30 it is 8 wide and its
      // centre lies 15 + 4 = 19 from the landmark's centre.
      const float side = std::min(mark.size.x, mark.size.z) * 0.4f;
      const Vector3 at(mark.center.x, y + mark.tower / 2, mark.center.y - half.y - side / 2);
      group.Building(at, {side, mark.tower, side}, mark.color * 0.92f);
    }
    group.Finish(FacadeMaterial());
    // Reserving a further size.z on the tower's side is ample, as the tower is at most 0.4 of that
    // deep.
    model.Take(mark.center - half - Vector2(0, mark.tower > 0 ? mark.size.z : 0),
               mark.center + half);
  }
}

void BuildCityBuildings(CityModel& model) {
  int salt = 100;
  for (const CityDistrict& district : model.layout().districts) {
    // The salt moves on before empty districts are skipped, so setting one district's fill to 0
    // leaves the buildings of the others where they were. The step of 17 exceeds the offsets used
    // below, 0 to 6.
    salt += 17;
    if (district.fill <= 0) continue;
    Group group("Buildings_" + district.name, kLargeSceneryLayer);
    const int cols = static_cast<int>((district.max.x - district.min.x) / district.cell);
    const int rows = static_cast<int>((district.max.y - district.min.y) / district.cell);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (CityHash(c, r, salt) > district.fill) continue;
        // A footprint of 55-90 % of its cell, pushed around inside it.
        const float fx = 0.55f + 0.35f * CityHash(c, r, salt + 1);
        const float fz = 0.55f + 0.35f * CityHash(c, r, salt + 2);
        const Vector2 size(district.cell * fx, district.cell * fz);
        const Vector2 cellMin(district.min.x + c * district.cell,
                              district.min.y + r * district.cell);
        // The room left in the cell: with a cell of 20 and a share of 0.55 the building is 11 wide
        // and can shift by up to 9.
        const Vector2 slack(district.cell - size.x, district.cell - size.y);
        const Vector2 min = cellMin + Vector2(slack.x * CityHash(c, r, salt + 3),
                                              slack.y * CityHash(c, r, salt + 4));
        const Vector2 max = min + size;
        if (!model.IsClear(min, max, district.setback)) continue;
        // Sunk half a unit into the ground, which hides small dips between the sampled points.
        const float base = BaseHeight(model, min, max) - 0.5f;
        const float t = CityHash(c, r, salt + 5);
        // Squaring favours low buildings: between 10 and 50, a draw of 0.5 gives 20 and not 30.
        const float height = Mathf::Lerp(district.minHeight, district.maxHeight, t * t);
        // Subtracting 0.01 keeps a hash of 1 inside the list: four colours give 3.99, index 3. The
        // list must not be empty, which the layout reader sees to.
        const Color color = district.colors[static_cast<size_t>(CityHash(c, r, salt + 6) *
                                                                (district.colors.size() - 0.01f))];
        const Vector2 mid = (min + max) * 0.5f;
        group.Building({mid.x, base + height / 2, mid.y}, {size.x, height, size.y}, color);
        model.Take(min, max);
      }
    group.Finish(FacadeMaterial());
  }
}

void BuildCityScenery(CityModel& model) {
  int salt = 500;
  for (const CityScenery& scenery : model.layout().scenery) {
    salt += 29;
    // The flag picks the builder, not the kind: every group along the streets is built as lamps.
    if (scenery.alongStreets) {
      StreetLamps(model, scenery);
    } else {
      ScatterGroup(model, scenery, salt);
    }
  }
}

}  // namespace vantrel
