#include "content/car_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "content/content.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace vantrel {

namespace {

// The livery of each car: body, and the panels over the doors and the roof.
struct Livery {
  Color body;
  Color doors;
};
constexpr Livery kLiveries[kCarCount] = {
    {{0.08f, 0.09f, 0.12f, 1}, {0.92f, 0.92f, 0.94f, 1}},  // black and white
    {{0.10f, 0.18f, 0.50f, 1}, {0.92f, 0.92f, 0.94f, 1}},  // blue and white
    {{0.92f, 0.92f, 0.94f, 1}, {0.10f, 0.25f, 0.65f, 1}},  // white and blue
    {{0.95f, 0.80f, 0.10f, 1}, {0.10f, 0.25f, 0.65f, 1}},  // yellow and blue
    {{0.60f, 0.62f, 0.66f, 1}, {0.08f, 0.09f, 0.12f, 1}},  // silver and black
    {{0.05f, 0.35f, 0.20f, 1}, {0.92f, 0.92f, 0.94f, 1}},  // green and white
    {{0.70f, 0.08f, 0.08f, 1}, {0.08f, 0.09f, 0.12f, 1}},  // red and black
    {{0.92f, 0.92f, 0.94f, 1}, {0.08f, 0.45f, 0.25f, 1}},  // white and green
    {{0.15f, 0.15f, 0.18f, 1}, {0.95f, 0.55f, 0.10f, 1}},  // graphite and orange
    {{0.20f, 0.05f, 0.35f, 1}, {0.92f, 0.92f, 0.94f, 1}},  // violet and white
};

enum class Paint { Body, Doors, Black };

struct Part {
  const char* name;
  Vector3 size;
  Vector3 at;
  Paint paint;
  bool lower;  // a section of the lower body, whose sides carry the door band
};

// The lower body comes in three sections so that the hood and the trunk
// are faces of their own: the middle section's top lies under the cabin.
constexpr Part kPainted[] = {
    {"hood", {1.64f, 0.55f, 1.35f}, {0, 0.12f, 1.425f}, Paint::Body, true},
    {"middle", {1.64f, 0.55f, 2.0f}, {0, 0.12f, -0.25f}, Paint::Body, true},
    {"trunk", {1.64f, 0.55f, 0.85f}, {0, 0.12f, -1.675f}, Paint::Body, true},
    {"roof", {1.42f, 0.06f, 1.8f}, {0, 0.84f, -0.25f}, Paint::Doors, false},
    {"front bumper", {1.7f, 0.12f, 0.12f}, {0, -0.08f, 2.12f}, Paint::Black, false},
    {"rear bumper", {1.7f, 0.12f, 0.12f}, {0, -0.08f, -2.12f}, Paint::Black, false},
};

struct GlassPart {
  Vector3 size;
  Vector3 at;
  Color color;
};
constexpr GlassPart kGlass[] = {
    {{1.5f, 0.42f, 2.0f}, {0, 0.6f, -0.25f}, {0.12f, 0.16f, 0.22f, 1}},     // cabin
    {{0.5f, 0.12f, 0.25f}, {-0.27f, 0.93f, -0.1f}, {0.9f, 0.1f, 0.1f, 1}},  // red light
    {{0.5f, 0.12f, 0.25f}, {0.27f, 0.93f, -0.1f}, {0.1f, 0.3f, 1.0f, 1}},   // blue light
};

// The door band on the sides of the lower body, in car space.
constexpr float kDoorBottom = 0.02f, kDoorTop = 0.32f, kDoorBack = -1.05f, kDoorFront = 0.85f;

const char* const kFaceNames[6] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};

bool InsideBox(Vector3 p, Vector3 size, Vector3 at) {
  constexpr float kSlack = 1e-3f;
  return std::abs(p.x - at.x) <= size.x * 0.5f + kSlack &&
         std::abs(p.y - at.y) <= size.y * 0.5f + kSlack &&
         std::abs(p.z - at.z) <= size.z * 0.5f + kSlack;
}

// A face that nobody sees: under the car, or with its middle inside (or on)
// another part.
bool Hidden(Vector3 center, Vector3 normal, size_t self) {
  if (normal.y < -0.5f) return true;
  for (size_t i = 0; i < std::size(kPainted); ++i)
    if (i != self && InsideBox(center, kPainted[i].size, kPainted[i].at)) return true;
  for (const GlassPart& g : kGlass)
    if (InsideBox(center, g.size, g.at)) return true;
  return false;
}

// One face of a painted part as laid out: its corners in car space.
struct LaidFace {
  size_t part;
  int face;
  Vector3 bottomLeft, topLeft, bottomRight;
  CarBodyFace info;
};

// Shelf packing of the islands at `scale` (texture units per metre),
// tallest first. False when they do not fit in the unit square.
bool Pack(std::vector<LaidFace>& faces, float scale, float gutter) {
  std::vector<size_t> order(faces.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return faces[a].info.sizeM.y > faces[b].info.sizeM.y;
  });
  float x = gutter, y = gutter, shelf = 0;
  for (size_t i : order) {
    const float w = faces[i].info.sizeM.x * scale, h = faces[i].info.sizeM.y * scale;
    if (w + 2 * gutter > 1) return false;
    if (x + w + gutter > 1) {
      x = gutter;
      y += shelf + gutter;
      shelf = 0;
    }
    faces[i].info.island = Rect(x, y, w, h);
    x += w + gutter;
    shelf = std::max(shelf, h);
  }
  return y + shelf + gutter <= 1;
}

Color FaceColor(const LaidFace& f, Vector3 p, const Livery& livery) {
  const Part& part = kPainted[f.part];
  switch (part.paint) {
    case Paint::Doors:
      return livery.doors;
    case Paint::Black:
      return {0.05f, 0.05f, 0.06f, 1};
    case Paint::Body:
      break;
  }
  const bool side = f.face <= 1;
  if (part.lower && side && p.y >= kDoorBottom && p.y <= kDoorTop && p.z >= kDoorBack &&
      p.z <= kDoorFront)
    return livery.doors;
  return livery.body;
}

CarBody Build(int number) {
  const Livery& livery = kLiveries[(number - 1 + kCarCount) % kCarCount];
  const float gutter = static_cast<float>(kCarBodyGutterTexels) / kCarBodyTextureSize;

  // The painted parts as boxes in car space, and their faces.
  std::vector<std::shared_ptr<Mesh>> boxes;
  std::vector<LaidFace> faces;
  std::vector<std::array<bool, 6>> hidden;
  for (size_t i = 0; i < std::size(kPainted); ++i) {
    auto box = Meshes::Box(kPainted[i].size, Color::white());
    hidden.push_back({});
    for (int f = 0; f < 6; ++f) {
      // Box corners per face: bottom left, top left, top right, bottom right.
      const size_t v = static_cast<size_t>(f) * 4;
      const Vector3 at = kPainted[i].at;
      LaidFace laid{
          i, f, box->vertices[v] + at, box->vertices[v + 1] + at, box->vertices[v + 3] + at, {}};
      const Vector3 normal = box->normals[v];
      const Vector3 center = (laid.topLeft + laid.bottomRight) * 0.5f;
      hidden.back()[static_cast<size_t>(f)] = Hidden(center, normal, i);
      if (hidden.back()[static_cast<size_t>(f)]) continue;
      laid.info.name = std::string(kPainted[i].name) + " " + kFaceNames[f];
      laid.info.center = center;
      laid.info.normal = normal;
      laid.info.sizeM = {(laid.bottomRight - laid.bottomLeft).magnitude(),
                         (laid.topLeft - laid.bottomLeft).magnitude()};
      faces.push_back(laid);
    }
    boxes.push_back(box);
  }

  // The largest scale at which everything fits.
  float lo = 0, hi = 1;
  for (int step = 0; step < 40; ++step) {
    const float mid = 0.5f * (lo + hi);
    (Pack(faces, mid, gutter) ? lo : hi) = mid;
  }
  Pack(faces, lo, gutter);

  // Texture coordinates: each visible face onto its island, hidden faces
  // onto the corner texel, which lies in no island.
  const Vector2 corner(gutter * 0.5f, gutter * 0.5f);
  size_t next = 0;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (int f = 0; f < 6; ++f) {
      for (size_t k = 0; k < 4; ++k) {
        Vector2& uv = boxes[i]->uv[static_cast<size_t>(f) * 4 + k];
        if (hidden[i][static_cast<size_t>(f)]) {
          uv = corner;
        } else {
          const Rect& r = faces[next].info.island;
          uv = {r.x + uv.x * r.width, r.y + uv.y * r.height};
        }
      }
      if (!hidden[i][static_cast<size_t>(f)]) ++next;
    }

  Meshes::MeshParts body, glass;
  for (size_t i = 0; i < boxes.size(); ++i)
    body.emplace_back(boxes[i],
                      Matrix4x4::TRS(kPainted[i].at, Quaternion::identity(), Vector3::one()));
  for (const GlassPart& g : kGlass)
    glass.emplace_back(Meshes::Box(g.size, g.color),
                       Matrix4x4::TRS(g.at, Quaternion::identity(), Vector3::one()));

  CarBody car;
  car.mesh = Meshes::MergeSubMeshes({body, glass}, "Car" + std::to_string(number));

  // The livery painted into the layout. Each island is filled a little past
  // its edge, half the gutter, so that filtering at the edge of a face
  // never reaches the gutter's colour.
  const int size = kCarBodyTextureSize;
  car.paint = std::make_shared<Texture2D>(size, size, "Car" + std::to_string(number) + "Paint");
  car.paint->Fill(livery.body);
  const int bleed = kCarBodyGutterTexels / 2;
  for (const LaidFace& f : faces) {
    const Rect& r = f.info.island;
    const int x0 = std::max(0, static_cast<int>(std::floor(r.xMin() * size)) - bleed);
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(r.xMax() * size)) + bleed);
    const int y0 = std::max(0, static_cast<int>(std::floor(r.yMin() * size)) - bleed);
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(r.yMax() * size)) + bleed);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float u = Mathf::Clamp01(((x + 0.5f) / size - r.x) / r.width);
        const float v = Mathf::Clamp01(((y + 0.5f) / size - r.y) / r.height);
        const Vector3 p =
            f.bottomLeft + (f.bottomRight - f.bottomLeft) * u + (f.topLeft - f.bottomLeft) * v;
        car.paint->SetPixel(x, y, FaceColor(f, p, livery));
      }
  }
  for (LaidFace& f : faces) car.faces.push_back(std::move(f.info));
  return car;
}

}  // namespace

const CarBody& GetCarBody(int number) {
  static std::array<std::unique_ptr<CarBody>, kCarCount> built;
  const size_t index = static_cast<size_t>((number - 1 + kCarCount * 16) % kCarCount);
  if (!built[index]) built[index] = std::make_unique<CarBody>(Build(static_cast<int>(index) + 1));
  return *built[index];
}

// The collider the paint shop casts its rays at: the drawn body's own mesh,
// so a hit's texture coordinate is a point of the body's layout. It sits on
// a layer that meets nothing, and on a kinematic body of its own that
// follows the car, so the car's mass, contacts and wheels are as without it.
void AddPaintBody(GameObject* car, const CarBody& shape) {
  for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(kPaintBodyLayer, layer);
  GameObject* paintBody = GameObject::Create("PaintBody");
  paintBody->transform().SetParent(&car->transform(), false);
  paintBody->setLayer(kPaintBodyLayer);
  paintBody->AddComponent<Rigidbody>()->setIsKinematic(true);
  paintBody->AddComponent<MeshCollider>()->setSharedMesh(shape.mesh);
}

}  // namespace vantrel
