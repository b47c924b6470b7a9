// Rendering data: mesh builders and their winding, bounds and matrices, the
// camera's projections, visibility culling, particles, materials and cube maps.
#include "platform/render/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/random.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// `tri` is the offset of the triangle's first index in the list, a multiple of 3, not the
// triangle's number. The result points out of the side from which the corners run clockwise, and
// its length is twice the area.
Vector3 FaceCross(const Mesh& m, size_t tri) {
  const Vector3 a = m.vertices[m.triangles[tri]], b = m.vertices[m.triangles[tri + 1]],
                c = m.vertices[m.triangles[tri + 2]];
  return Vector3::Cross(b - a, c - a);
}

// Takes the same index offset as FaceCross, so both can be called with one loop variable.
Vector3 Centroid(const Mesh& m, size_t tri) {
  return (m.vertices[m.triangles[tri]] + m.vertices[m.triangles[tri + 1]] +
          m.vertices[m.triangles[tri + 2]]) /
         3.0f;
}

// Checks what every builder promises: consistent channels, indices in range,
// no degenerate triangles, and each triangle's clockwise face direction
// agreeing with its vertex normals; for closed solids also pointing away from
// `centre`.
void ExpectWellFormed(const Mesh& m, bool closed, Vector3 centre = Vector3::zero()) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on with
  // its own checks.
  ASSERT_FALSE(m.vertices.empty());
  EXPECT_EQ(m.normals.size(), m.vertices.size());
  EXPECT_EQ(m.uv.size(), m.vertices.size());
  EXPECT_EQ(m.colors.size(), m.vertices.size());
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  // Must come before the loop below, which reads vertices through these indices without a check of
  // its own.
  for (uint32_t i : m.triangles) ASSERT_LT(i, m.vertices.size());
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    // Corners that coincide or lie on one line give a cross product of zero length. Such a
    // triangle has no direction to compare with the normals, so it ends the check.
    const Vector3 face = FaceCross(m, t);
    ASSERT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << t / 3;
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(Vector3::Dot(face, m.normals[m.triangles[t + k]]), 0) << "triangle " << t / 3;
    if (closed) {
      EXPECT_GT(Vector3::Dot(face, Centroid(m, t) - centre), 0) << "triangle " << t / 3;
    }
  }
  Bounds loose = m.bounds;  // centre and size round the corners by an ulp
  loose.Expand(1e-4f);
  // This shows that the bounds are large enough, not that they are tight. Tests that care compare
  // the size themselves.
  for (const Vector3& v : m.vertices) EXPECT_TRUE(loose.Contains(v));
  EXPECT_LT((m.bounds.size - loose.size).magnitude(), 1e-3f);
}

class RenderTest : public EngineFixture {
 protected:
  // The camera tests count on these numbers: the middle of the screen is (400, 300) and the aspect
  // is 4 / 3.
  void SetUp() override { Screen::SetResolution(800, 600, 96); }

  // The object's name is the same whatever the tag, so that a test can tell a lookup by tag from
  // one by name. The position is set before LookAt, because the direction to the target depends on
  // it.
  Camera* MakeCamera(Vector3 position, Vector3 lookAt, const std::string& tag = "MainCamera") {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag(tag);
    go->transform().setPosition(position);
    go->transform().LookAt(lookAt);
    return go->AddComponent<Camera>();
  }
  // The size goes into the mesh and the transform's scale stays 1, so a test can scale the object
  // afterwards and predict its bounds.
  MeshRenderer* MakeBox(Vector3 position, int layer, Vector3 size = Vector3::one()) {
    GameObject* go = GameObject::Create("Box");
    go->setLayer(layer);
    go->transform().setPosition(position);
    go->AddComponent<MeshFilter>()->mesh = Meshes::Box(size);
    return go->AddComponent<MeshRenderer>();
  }
};

// ---------------------------------------------------------------------------
// Meshes

TEST(MeshTest, BoxHasFlatOutwardFaces) {
  auto box = Meshes::Box({2, 4, 6}, Color::red());
  // Four vertices for each of the six faces. Corners are not shared between faces, since each face
  // needs its own normal to look flat.
  EXPECT_EQ(box->vertexCount(), 24);
  EXPECT_EQ(box->triangleCount(), 12);
  ExpectWellFormed(*box, true);
  ExpectNear(box->bounds.center, Vector3::zero());
  ExpectNear(box->bounds.size, {2, 4, 6});
  EXPECT_EQ(box->colors[5], Color::red());
  // Each normal is the axis of its face: the vertex lies on that face.
  for (int i = 0; i < box->vertexCount(); ++i) {
    // The absolute parts of a unit vector add up to 1 only when it lies along an axis.
    const Vector3 n = box->normals[i], v = box->vertices[i];
    EXPECT_FLOAT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f);
    // The half sizes are 1, 2 and 3. For the normal (0, -1, 0) a vertex of that face has y = -2,
    // so both sides are 2; a normal pointing inward would give -2 on the left.
    EXPECT_FLOAT_EQ(Vector3::Dot(n, v), std::fabs(Vector3::Dot(n, Vector3(1, 2, 3))));
  }
  // Smooth normals of unshared vertices are the flat ones again.
  const std::vector<Vector3> built = box->normals;
  // The version has to rise when the mesh changes, so that a holder of older data can tell that it
  // is out of date.
  const uint64_t before = box->version();
  box->RecalculateNormals();
  EXPECT_GT(box->version(), before);
  for (size_t i = 0; i < built.size(); ++i) ExpectNear(box->normals[i], built[i]);
}

TEST(MeshTest, EveryBuilderIsWellFormed) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    bool closed;
    Vector3 centre;
  };
  std::vector<float> hills(5 * 5);
  // The heights stay between 0.1 and 0.9 and vary from sample to sample, so the terrain's normals
  // are not simply straight up.
  for (int i = 0; i < 25; ++i) hills[i] = 0.5f + 0.4f * std::sin(i * 1.7f);
  // The plane and the terrain are open surfaces without an inside, so the test for facing away
  // from a centre is left out for them.
  const Case cases[] = {
      {"plane", Meshes::Plane(10, 20, 4), false, {}},
      {"cylinder", Meshes::Cylinder(0.5f, 2, 12), true, {}},
      {"sphere", Meshes::Sphere(3, 10), true, {}},
      {"heights", Meshes::FromHeights(hills, 5, {8, 2, 8}), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectWellFormed(*c.mesh, c.closed, c.centre);
  }
  const auto plane = Meshes::Plane(10, 20, 4);
  // Four segments a side make 5 * 5 vertices and 4 * 4 * 2 triangles.
  EXPECT_EQ(plane->vertexCount(), 25);
  EXPECT_EQ(plane->triangleCount(), 32);
  ExpectNear(plane->bounds.size, {10, 0, 20});
  const auto cylinder = Meshes::Cylinder(0.5f, 2, 12);
  // With 12 sides the ring has vertices on both axes, so the box reaches the full diameter of 1. A
  // side count that is not a multiple of 4 would fall short on at least one axis.
  ExpectNear(cylinder->bounds.size, {1, 2, 1}, 1e-3f);
  // Five samples over 8 units lie 2 apart, starting at the origin and not centred on it. Column 3
  // of row 1 is therefore at x = 6, z = 2, and its height is scaled by 2.
  const auto heights = Meshes::FromHeights(hills, 5, {8, 2, 8});
  // Row z, column x: sample (x = 3, z = 1) sits at index 1 * 5 + 3.
  ExpectNear(heights->vertices[8], {6, hills[8] * 2, 2});
  // 25 samples do not make a grid of 4 x 4. The mismatch gives an empty mesh instead of a partly
  // read one.
  EXPECT_TRUE(Meshes::FromHeights(hills, 4, {1, 1, 1})->vertices.empty());
}

TEST(MeshTest, AppendKeepsFrontsOutwardUnderMirrorsAndFillsChannels) {
  Mesh car;
  Meshes::Append(car, *Meshes::Box({2, 1, 4}), {0, 0.5f, 0});
  // Appended with just a move, to see that the defaults keep the channels as long as the vertex
  // list: white for the colour and straight up for the normal.
  Mesh bare;  // positions and triangles only: the other channels get defaults
  bare.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  bare.triangles = {0, 1, 2};
  Meshes::Append(car, bare, {5, 0, 0});
  // A negative scale on one axis mirrors the box, which turns clockwise triangles into
  // counter-clockwise ones. Unless Append swaps the corners back, the box would be seen from the
  // inside.
  Meshes::Append(car, *Meshes::Box({1, 1, 1}), {0, 2, 0}, Quaternion::Euler(0, 30, 0), {-1, 2, 1});
  EXPECT_EQ(car.vertexCount(), 24 + 3 + 24);
  EXPECT_EQ(car.colors.size(), car.vertices.size());
  EXPECT_EQ(car.colors[24], Color::white());
  EXPECT_EQ(car.normals[24], Vector3::up());
  // Both boxes stay outward: the mirrored one had its winding flipped.
  for (size_t t = 0; t < car.triangles.size(); t += 3) {
    // Triangle 12 comes right after the first box's twelve. Its filled-in normal points up while
    // its face looks along -Z, so the two do not have to agree.
    if (t / 3 == 12) continue;  // the bare triangle
    // Each box is measured from its own middle, as the first was moved to y = 0.5 and the last to
    // y = 2.
    const Vector3 centre = t / 3 < 12 ? Vector3(0, 0.5f, 0) : Vector3(0, 2, 0);
    EXPECT_GT(Vector3::Dot(FaceCross(car, t), Centroid(car, t) - centre), 0) << t / 3;
    EXPECT_GT(Vector3::Dot(FaceCross(car, t), car.normals[car.triangles[t]]), 0) << t / 3;
  }
  EXPECT_TRUE(car.bounds.Contains({5, 1, 0}));
  // The last box is 1 high, scaled by 2 and centred at y = 2, so its top is at 2 + 0.5 * 2 = 3.
  EXPECT_NEAR(car.bounds.max().y, 3.0f, 1e-4f);

  const auto merged = Meshes::Merge({{Meshes::Box({1, 1, 1}), Matrix4x4::Translate({3, 0, 0})},
                                     {nullptr, Matrix4x4()},
                                     {Meshes::Box({1, 1, 1}), Matrix4x4::Translate({-3, 0, 0})}});
  // The entry without a mesh is skipped: 12 + 12 triangles. The two boxes reach from -3.5 to 3.5,
  // which makes the width of 7 below.
  EXPECT_EQ(merged->triangleCount(), 24);
  ExpectNear(merged->bounds.size, {7, 1, 1});
}

TEST(MeshTest, SubMeshesSplitTheTrianglesByGroupAndClipToTheList) {
  const auto box = Meshes::Box({1, 1, 1});
  const Matrix4x4 here = Matrix4x4::Translate({0, 0, 0});
  // The middle group is empty on purpose. It must keep its place with a count of 0, or the group
  // after it would move to another sub-mesh index.
  const auto mesh = Meshes::MergeSubMeshes({{{box, here}, {box, here}}, {}, {{box, here}}});
  ASSERT_EQ(mesh->subMeshCount(), 3);
  // Start and count are in indices, not triangles: a box has 12 * 3 = 36, so the first group of
  // two holds 72 and the third starts there.
  const SubMesh expected[3] = {{0, 72}, {72, 0}, {72, 36}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mesh->GetSubMesh(i).indexStart, expected[i].indexStart) << i;
    EXPECT_EQ(mesh->GetSubMesh(i).indexCount, expected[i].indexCount) << i;
  }
  // Asking for a sub-mesh past the last one gives an empty run.
  EXPECT_EQ(mesh->GetSubMesh(3).indexCount, 0u);

  // A plain mesh is one sub-mesh of everything; a run past the end is cut.
  Mesh plain = *box;
  EXPECT_EQ(plain.subMeshCount(), 1);
  EXPECT_EQ(plain.GetSubMesh(0).indexCount, 36u);
  // The run asks for indices 30 to 129 of a list of 36, so 6 are left. A renderer that uses the
  // clipped run never reads past the list.
  plain.subMeshes = {{30, 100}};
  EXPECT_EQ(plain.GetSubMesh(0).indexStart, 30u);
  EXPECT_EQ(plain.GetSubMesh(0).indexCount, 6u);
}

// ---------------------------------------------------------------------------
// Bounds and matrices

TEST(GeometryTest, BoundsEncapsulateContainAndTransform) {
  // Starts as a single point, so the box that results spans exactly the two points.
  Bounds b({1, 1, 1}, Vector3::zero());
  b.Encapsulate(Vector3(3, -1, 2));
  ExpectNear(b.min(), {1, -1, 1});
  ExpectNear(b.max(), {3, 1, 2});
  // The faces belong to the box: this is its upper corner.
  EXPECT_TRUE(b.Contains({3, 1, 2}));
  EXPECT_FALSE(b.Contains({3.01f, 0, 1.5f}));
  // The point is 2 beyond the face at x = 3 and within the box on the other axes, so the squared
  // distance is 4.
  EXPECT_FLOAT_EQ(b.SqrDistance({5, 0, 1.5f}), 4);
  float hit = 0;
  EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 1.5f}, {1, 0, 0}), &hit));
  // The distance runs from the ray's origin to where it enters the box, at x = 1. The ray below
  // points away from the box, and the line behind its origin does not count.
  EXPECT_FLOAT_EQ(hit, 1);
  EXPECT_FALSE(b.IntersectRay(Ray({0, 0, 1.5f}, {-1, 0, 0})));

  const Bounds turned =
      TransformBounds(Bounds({0, 0, 0}, {2, 2, 2}),
                      Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 3, 1}));
  ExpectNear(turned.center, {10, 0, 0});
  // The result is the upright box around the turned one. A square of side 2 turned by 45 degrees
  // is 2 * sqrt(2), about 2.83, across its corners, and the height is 2 * 3.
  ExpectNear(turned.size, {2 * std::sqrt(2.0f), 6, 2 * std::sqrt(2.0f)});
}

TEST(GeometryTest, PerspectiveMapsTheFrustumToClipSpace) {
  const float fov = 60, aspect = 2, zn = 0.5f, zf = 100;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zn, zf);
  const float t = std::tan(30 * Mathf::Deg2Rad);
  // Depth runs from -1 at the near plane to 1 at the far plane, and the view looks along +Z. A
  // back end with another clip range has to convert.
  ExpectNear(p.MultiplyPoint({0, 0, zn}), {0, 0, -1});
  ExpectNear(p.MultiplyPoint({0, 0, zf}), {0, 0, 1});
  // The top right corner of the frustum at depth 10.
  const Vector3 corner = p.MultiplyPoint({10 * t * aspect, 10 * t, 10});
  EXPECT_NEAR(corner.x, 1, 1e-5f);
  EXPECT_NEAR(corner.y, 1, 1e-5f);
  // Taken before the division by w, which MultiplyPoint has already done in the checks above.
  EXPECT_EQ((p * Vector4(0, 0, 7, 1)).w, 7);  // clip w is the view depth

  for (const Matrix4x4& m :
       {p, Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 1}),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50)}) {
    // Covers a projection, a rotated transform with uneven scale and an orthographic matrix, so an
    // inverse that assumes a plain rotation and move would fail.
    const Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1 : 0, 1e-5f);
  }
  // A scale of 0 on one axis cannot be undone. The inverse gives zeros, not the infinities that a
  // division by a zero determinant would make.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse()(0, 0), 0);  // singular gives zero
}

TEST_F(RenderTest, LocalToWorldMatchesTransformAndViewUndoesTheCamera) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().setPosition({5, 0, 0});
  parent->transform().setRotation(Quaternion::Euler(0, 90, 0));
  // The uneven scale is applied after the child's own rotation, which bends right angles. The
  // matrices must be multiplied in the hierarchy's order to match TransformPoint here.
  parent->transform().setLocalScale({2, 1, 3});
  GameObject* child = GameObject::Create("child", &parent->transform());
  child->transform().setLocalPosition({1, 2, 3});
  child->transform().setLocalRotation(Quaternion::Euler(20, 0, 10));
  const Matrix4x4 m = LocalToWorldMatrix(child->transform());
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, -2, 0.5f), Vector3(-3, 4, 2)})
    ExpectNear(m.MultiplyPoint3x4(p), child->transform().TransformPoint(p), 1e-4f);

  const Matrix4x4 view =
      Matrix4x4::View(child->transform().position(), child->transform().rotation());
  // The view matrix takes the camera to the origin and turns its forward direction to +Z, the side
  // on which the projection expects things to be seen.
  ExpectNear(view.MultiplyPoint3x4(child->transform().position()), Vector3::zero());
  ExpectNear(view.MultiplyVector(child->transform().forward()), Vector3::forward());
}

// ---------------------------------------------------------------------------
// Camera

TEST_F(RenderTest, ScreenProjectionCentresForwardAndRaysRoundTrip) {
  Camera* cam = MakeCamera({3, 2, -4}, {10, 5, 20});
  const Vector3 ahead = cam->transform().position() + cam->transform().forward() * 25;
  // The z of a screen point is the depth along the view axis in world units, not a value between 0
  // and 1. ScreenToWorldPoint below relies on that.
  ExpectNear(cam->WorldToScreenPoint(ahead), {400, 300, 25}, 1e-3f);
  ExpectNear(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 25}, 1e-5f);
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);

  // The back end's matrices agree with the direct projection.
  const Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
  const Vector3 somewhere(0, 4, 30);
  const Vector3 ndc = vp.MultiplyPoint(somewhere);
  const Vector3 screen = cam->WorldToScreenPoint(somewhere);
  // Clip coordinates run from -1 to 1 over 800 x 600 pixels, so 400 and 300 are half the width and
  // half the height.
  EXPECT_NEAR((ndc.x + 1) * 400, screen.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 300, screen.y, 1e-2f);

  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vector2 pixel : {Vector2(400, 300), Vector2(0, 0), Vector2(799, 17), Vector2(123, 580)}) {
      const Ray ray = cam->ScreenPointToRay(pixel);
      // Away from the middle of a perspective view, a point 40 along the ray has a depth below 40.
      // The projected z carries that depth, which is why `back` can be turned into the same world
      // point again.
      const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(40));
      EXPECT_NEAR(back.x, pixel.x, 1e-2f) << ortho;
      EXPECT_NEAR(back.y, pixel.y, 1e-2f) << ortho;
      ExpectNear(cam->ScreenToWorldPoint(back), ray.GetPoint(40), 1e-3f);
    }
  }
  cam->orthographic = false;

  // Bottom left is the origin: a point up and to the right lands there.
  const Vector3 upRight = cam->transform().TransformPoint({1, 1, 10});
  const Vector3 s = cam->WorldToScreenPoint(upRight);
  EXPECT_GT(s.x, 400);
  EXPECT_GT(s.y, 300);

  // A viewport rect in the right half of a render texture.
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  // The camera covers 128 x 128 pixels of the texture, so its aspect is 1. It comes from the
  // viewport, not from the screen or the whole texture.
  EXPECT_FLOAT_EQ(cam->aspect(), 1);
  // The viewport starts at x = 128 and its middle is 64 further on, hence 192.
  ExpectNear(cam->WorldToScreenPoint(ahead), {192, 64, 25}, 1e-3f);
}

TEST_F(RenderTest, FrontFacesAreClockwiseOnScreen) {
  Camera* cam = MakeCamera({3, 4, -6}, {0, 0, 0});
  const auto box = Meshes::Box({2, 2, 2});
  int front = 0, back = 0;
  for (size_t t = 0; t < box->triangles.size(); t += 3) {
    // The corners are projected to pixels so that the winding is measured as a rasteriser sees it,
    // not just derived from the mesh.
    Vector3 p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = cam->WorldToScreenPoint(box->vertices[box->triangles[t + k]]);
    // Positive: counter-clockwise in a y-up screen.
    const float area =
        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    // Decided in world space: the face points towards the eye when its direction and the line to
    // the eye lie less than 90 degrees apart. This is independent of the screen area it is
    // compared with.
    const bool facing =
        Vector3::Dot(FaceCross(*box, t), cam->transform().position() - Centroid(*box, t)) > 0;
    (facing ? front : back)++;
    if (facing)
      EXPECT_LT(area, 0) << t / 3;
    else
      EXPECT_GT(area, 0) << t / 3;
  }
  // The eye sees the faces towards +X, +Y and -Z, each made of two triangles.
  EXPECT_EQ(front, 6);  // three faces seen from this corner
  EXPECT_EQ(back, 6);
}

TEST_F(RenderTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera({}, {0, 0, 1}, "Untagged");  // named "Main Camera" but not tagged
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* off = MakeCamera({}, {0, 0, 1});
  off->setEnabled(false);
  // The component itself stays enabled here; an inactive object is enough to rule its camera out.
  Camera* hidden = MakeCamera({}, {0, 0, 1});
  hidden->gameObject().SetActive(false);
  Camera* second = MakeCamera({}, {0, 0, 1});
  Camera* third = MakeCamera({}, {0, 0, 1});
  EXPECT_EQ(Camera::main(), second);
  // Once enabled again it comes before `second`, because the order follows creation and not the
  // time of enabling.
  off->setEnabled(true);
  EXPECT_EQ(Camera::main(), off);
  off->setEnabled(false);
  second->depth = 5;
  third->depth = -1;
  // Cameras draw by rising depth: -1 first and 5 last, so higher ones draw over lower ones. The
  // disabled and the hidden camera are left out, which leaves three.
  const auto order = Camera::RenderOrder();
  ASSERT_EQ(order.size(), 3u);  // the untagged one draws too
  EXPECT_EQ(order.front(), third);
  EXPECT_EQ(order.back(), second);
}

// ---------------------------------------------------------------------------
// Visibility

TEST_F(RenderTest, VisibleRenderersHonourMaskCullDistancesAndFrustum) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  cam->farClipPlane = 800;
  cam->layerCullDistances[13] = 140;
  cam->layerCullDistances[15] = 2000;  // beyond the far plane: the far plane wins
  // Clears the bit of layer 4 and leaves the others set.
  cam->cullingMask = ~(1 << 4);
  struct Case {
    const char* what;
    Vector3 position;
    int layer;
    Vector3 size;
    bool visible;
  };
  // The distance is measured to the nearest point. At 150 a box of size 1 begins at 149.5, past
  // the limit of 140, while one of size 30 begins at 135 and stays visible.
  const Case cases[] = {
      {"small object inside its layer distance", {0, 0, 130}, 13, {1, 1, 1}, true},
      {"small object past its layer distance", {0, 0, 150}, 13, {1, 1, 1}, false},
      {"default layer within the far plane", {0, 0, 700}, 0, {1, 1, 1}, true},
      {"default layer past the far plane", {0, 0, 900}, 0, {1, 1, 1}, false},
      {"large layer past the far plane", {0, 0, 900}, 15, {1, 1, 1}, false},
      {"nearest point counts, not the centre", {0, 0, 150}, 13, {30, 30, 30}, true},
      {"behind the camera", {0, 0, -20}, 0, {1, 1, 1}, false},
      {"far off to the side", {100, 0, 20}, 0, {1, 1, 1}, false},
      // At 20 m the left edge is at x = -20 tan 30 * 4 / 3 = -15.4.
      {"just inside the left edge", {-14, 0, 20}, 0, {1, 1, 1}, true},
      {"just outside the left edge", {-17.5f, 0, 20}, 0, {1, 1, 1}, false},
      {"above the view", {0, 40, 20}, 0, {1, 1, 1}, false},
      {"big object straddling the near plane", {0, 0, -1}, 0, {4, 4, 4}, true},
      {"layer outside the culling mask", {0, 0, 20}, 4, {1, 1, 1}, false},
  };
  std::vector<std::pair<const Case*, MeshRenderer*>> made;
  // The address of each case is kept next to its renderer, so `cases` has to outlive this list.
  for (const Case& c : cases) made.push_back({&c, MakeBox(c.position, c.layer, c.size)});
  // This box and the next stand 10 in front of the camera on a layer that is drawn, so just their
  // being switched off can hide them.
  MeshRenderer* disabled = MakeBox({0, 0, 10}, 0);
  disabled->setEnabled(false);
  MeshRenderer* inactive = MakeBox({0, 0, 10}, 0);
  inactive->gameObject().SetActive(false);

  const auto visible = VisibleRenderers(*cam);
  const auto shown = [&](const Renderer* r) {
    return std::find(visible.begin(), visible.end(), r) != visible.end();
  };
  // One pass with the whole scene in place, so a renderer must not change what is decided for its
  // neighbours.
  for (const auto& [c, r] : made) EXPECT_EQ(shown(r), c->visible) << c->what;
  EXPECT_FALSE(shown(disabled));
  EXPECT_FALSE(shown(inactive));
  EXPECT_FLOAT_EQ(cam->CullDistance(13), 140);
  // The layer's 2000 is cut to the far plane. Layer 0 below has no distance set, and that too
  // means the far plane rather than a distance of 0.
  EXPECT_FLOAT_EQ(cam->CullDistance(15), 800);
  EXPECT_FLOAT_EQ(cam->CullDistance(0), 800);

  // The renderer's world bounds follow its object.
  made[0].second->transform().setLocalScale({2, 2, 2});
  // The mesh is 1 in size and the scale is now 2. The bounds are asked for after the change, so a
  // value kept from the culling above would fail.
  ExpectNear(made[0].second->bounds().size, {2, 2, 2});
}

TEST_F(RenderTest, LodGroupShowsOneLevelByScreenHeight) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  // Both boxes fill the same space, so neither the frustum nor the distance can tell them apart.
  // The group decides through its list; the boxes are not its children.
  MeshRenderer* detailed = MakeBox({0, 0, 20}, 0, {4, 4, 4});
  MeshRenderer* coarse = MakeBox({0, 0, 20}, 0, {4, 4, 4});
  GameObject* groupObject = GameObject::Create("group");
  groupObject->transform().setPosition({0, 0, 20});
  auto* group = groupObject->AddComponent<LODGroup>();
  // A level is used down to its own share of the view's height: the detailed box from 0.3 up, the
  // coarse one from 0.05 up to there, and below that nothing is shown.
  group->lods = {{0.3f, {detailed}}, {0.05f, {coarse}}};
  // Height 4 at 20 m fills 4 / (2 * 20 * tan 30) = 0.17 of the view.
  EXPECT_EQ(group->ActiveLevel(*cam), 1);
  auto visible = VisibleRenderers(*cam);
  EXPECT_EQ(visible, std::vector<const Renderer*>{coarse});
  cam->transform().setPosition({0, 0, 12});  // 8 m away: 0.43
  EXPECT_EQ(group->ActiveLevel(*cam), 0);
  EXPECT_EQ(VisibleRenderers(*cam), std::vector<const Renderer*>{detailed});
  cam->transform().setPosition({0, 0, -100});  // 120 m away: 0.03, culled
  // -1 stands for no level at all, and the renderers of the group then disappear from the visible
  // list.
  EXPECT_EQ(group->ActiveLevel(*cam), -1);
  EXPECT_TRUE(VisibleRenderers(*cam).empty());
}

// ---------------------------------------------------------------------------
// Particles

class ParticleTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fixed seed makes the spread the same in each run.
    // SpreadStaysInsideTheConeAndReplaysWithTheSeed repeats this number to get the same particles
    // again.
    Random::InitState(7);
    emitter_ = GameObject::Create("Smoke")->AddComponent<ParticleEmitter>();
    emitter_->rateOverTime = 10;
    // 0.55 falls between two frames of 0.1 s, so whether a particle is retired does not hang on
    // rounding.
    emitter_->startLifetime = 0.55f;
  }
  void Run(int frames, float dt = 0.1f) {
    // Goes through the engine's frame and not Simulate, so the emitter gets its time step after
    // the time scale has been applied.
    for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
  }
  ParticleEmitter* emitter_ = nullptr;
};

// Smoke tinted towards its dark form: each puff has its own shade between
// the two colours, and the blend takes nothing from the shared generator,
// so that a seeded run draws the same numbers with or without it.
TEST_F(ParticleTest, AColourBlendShadesEachPuffWithoutDrawingFromRandom) {
  const Color pink(1, 0.4f, 0.6f, 1), dark(0.35f, 0.14f, 0.21f, 1);
  emitter_->startColor = pink;
  emitter_->startColorBlend = dark;
  emitter_->startLifetime = 100;
  Random::InitState(11);
  emitter_->Emit(40);
  // The next number after the burst tells where the generator stands. It matches the one drawn
  // below only if both bursts took the same numbers from it.
  const float withBlend = Random::value();

  ParticleEmitter* plain = GameObject::Create("Plain")->AddComponent<ParticleEmitter>();
  plain->startColor = pink;
  Random::InitState(11);
  plain->Emit(40);
  EXPECT_EQ(Random::value(), withBlend) << "the blend drew from Random";

  float lowest = 1, highest = 0;
  for (const Particle& p : emitter_->particles()) {
    // On the line from the colour to its dark form: t from the red channel.
    const float t = (pink.r - p.startColor.r) / (pink.r - dark.r);
    EXPECT_GE(t, -1e-3f);
    EXPECT_LE(t, 1 + 1e-3f);
    EXPECT_NEAR(p.startColor.g, pink.g + (dark.g - pink.g) * t, 2e-3f);
    EXPECT_NEAR(p.startColor.b, pink.b + (dark.b - pink.b) * t, 2e-3f);
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  // With 40 puffs the shades must spread over most of the range. The same shade for each puff
  // would pass the checks above but fail here.
  EXPECT_LT(lowest, 0.2f) << "some puffs near the colour itself";
  EXPECT_GT(highest, 0.8f) << "some near the dark form";
  for (const Particle& p : plain->particles()) EXPECT_EQ(p.startColor, pink);
}

TEST_F(ParticleTest, EmitsAtItsRateOnScaledTimeAndRetiresOldParticles) {
  Time::setTimeScale(0);
  Run(20);
  // With the time scale at 0 the 20 frames add nothing, and leave no backlog to come out at once
  // when time runs again.
  EXPECT_EQ(emitter_->particleCount(), 0);
  Time::setTimeScale(1);
  Run(3);  // 0.3 s at 10 per second
  ASSERT_EQ(emitter_->particleCount(), 3);
  // One particle appears at the end of each frame, so after three frames the ages are 0.2, 0.1 and
  // 0. New ones join at the back, and the front is the oldest.
  EXPECT_NEAR(emitter_->particles().front().age, 0.2f, 1e-5f);
  EXPECT_EQ(emitter_->particles().back().age, 0);  // born at the end of this frame
  Run(20);  // steady state: one born per frame, each lives 0.55 s: ages 0 to 0.5
  // Ages 0, 0.1, 0.2, 0.3, 0.4 and 0.5 are alive, six in all; the next older one would be 0.6 and
  // has been retired.
  EXPECT_EQ(emitter_->particleCount(), 6);
  for (const Particle& p : emitter_->particles()) EXPECT_LT(p.age, 0.55f);

  // Paused, they neither age nor leave.
  const float oldest = emitter_->particles().front().age;
  Time::setTimeScale(0);
  Run(10);
  EXPECT_EQ(emitter_->particleCount(), 6);
  EXPECT_FLOAT_EQ(emitter_->particles().front().age, oldest);
  Time::setTimeScale(1);

  emitter_->Stop();
  // Stop ends the emission but lets living particles run out. The youngest has age 0 here and
  // needs six frames, 0.6 s, to pass its lifetime of 0.55 s.
  Run(6);
  EXPECT_EQ(emitter_->particleCount(), 0);
}

TEST_F(ParticleTest, EmitRespectsMaxParticlesAndDistanceRate) {
  emitter_->emitting = false;
  emitter_->maxParticles = 8;
  emitter_->Emit(5);
  emitter_->Emit(5);
  // Ten were asked for and eight fit. The limit applies to direct bursts as well, even while the
  // emitter is not emitting by itself.
  EXPECT_EQ(emitter_->particleCount(), 8);
  emitter_->Clear();

  // 2 per metre over 10 m, none by time.
  emitter_->rateOverTime = 0;
  emitter_->rateOverDistance = 2;
  emitter_->maxParticles = 100;
  // Longer than the 1.1 s that the test runs, so none is retired before the count.
  emitter_->startLifetime = 10;
  emitter_->Play();
  // Gives the emitter a frame at its starting place, so that the first move is measured from
  // there.
  Run(1);
  for (int i = 1; i <= 10; ++i) {
    emitter_->transform().setPosition({static_cast<float>(i), 0, 0});
    Run(1);
  }
  EXPECT_EQ(emitter_->particleCount(), 20);
}

TEST_F(ParticleTest, StartColourSizeAndMotionOverLifetime) {
  emitter_->emitting = false;
  emitter_->startColor = Color(0.2f, 0.4f, 0.6f, 1);
  emitter_->endColor = Color(1, 1, 1, 0);
  emitter_->startSize = 1;
  emitter_->endSize = 3;
  emitter_->gravityModifier = 1;
  emitter_->startSpeed = 4;
  // Without spread the velocity is exactly the emitter's forward direction times the speed, which
  // makes it predictable below.
  emitter_->angle = 0;
  emitter_->transform().setRotation(Quaternion::Euler(0, 90, 0));  // emits along +X
  emitter_->Emit(1);
  // The colour is fixed at birth. The first particle keeps the old one, as the checks on both
  // show.
  emitter_->startColor = Color::red();  // only new particles take it
  emitter_->Emit(1);
  ASSERT_EQ(emitter_->particleCount(), 2);
  EXPECT_EQ(emitter_->particles()[0].color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(emitter_->particles()[1].color, Color::red());
  ExpectNear(emitter_->particles()[0].velocity, {4, 0, 0});

  emitter_->Simulate(0.275f);  // half of the lifetime
  const Particle& p = emitter_->particles()[0];
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
  // The end colour is multiplied in, not blended towards: blue stays at 0.6 * 1, where a blend to
  // white would have reached 0.8. Alpha has fallen halfway from 1 to 0.
  EXPECT_NEAR(p.color.b, 0.6f, 1e-4f);
  EXPECT_NEAR(p.size, 2, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.275f, 1e-4f);
  // 4 units per second for 0.275 s is about 1.1. Gravity pulls along the world's Y and leaves this
  // axis alone.
  EXPECT_GT(p.position.x, 1);
}

TEST_F(ParticleTest, SpreadStaysInsideTheConeAndReplaysWithTheSeed) {
  emitter_->emitting = false;
  emitter_->angle = 20;
  emitter_->startSpeed = 1;
  emitter_->Emit(200);
  std::vector<Vector3> first;
  for (const Particle& p : emitter_->particles()) {
    // The extra 0.01 degrees allow for rounding in the angle of a particle that lies on the cone's
    // edge.
    EXPECT_LE(Vector3::Angle(Vector3::forward(), p.velocity), 20.01f);
    first.push_back(p.velocity);
  }
  emitter_->Clear();
  Random::InitState(7);
  emitter_->Emit(200);
  // Compared exactly. Equal seeds give equal numbers, and these must be used in the same order for
  // each particle.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(emitter_->particles()[i].velocity, first[i]);
}

// ---------------------------------------------------------------------------
// Materials, cube maps, settings

TEST_F(RenderTest, MaterialPropertiesByName) {
  Material m("Paint", Material::Shader::Car);
  auto paint = std::make_shared<Texture2D>(4, 4, "paint");
  auto decal = std::make_shared<Texture2D>(2, 2, "decal");
  auto cube = Cubemap::Gradient(Color::blue(), Color::white(), Color::black(), 4);
  // Some names stand for plain fields: _MainTex is mainTexture, _Color is color and _Glossiness is
  // smoothness. Either way of access must show the same value.
  m.SetTexture("_MainTex", paint);
  m.SetTexture("_Decal", decal);
  m.SetCubemap("_Cube", cube);
  m.SetColor("_Color", Color::red());
  m.SetColor("_SpecColor", Color::green());
  m.SetFloat("_Glossiness", 0.9f);
  EXPECT_EQ(m.mainTexture, paint);
  EXPECT_EQ(m.GetTexture("_MainTex"), paint);
  EXPECT_EQ(m.GetTexture("_Decal"), decal);
  EXPECT_EQ(m.GetTexture("_Cube"), nullptr);  // cube maps are their own kind
  EXPECT_EQ(m.GetCubemap("_Cube"), cube);
  EXPECT_EQ(m.GetCubemap("_Other"), nullptr);
  EXPECT_EQ(m.color, Color::red());
  EXPECT_EQ(m.GetColor("_SpecColor"), Color::green());
  // An unset colour reads as clear, so HasProperty is the way to tell it from one that is missing.
  EXPECT_EQ(m.GetColor("_Missing"), Color::clear());
  EXPECT_FLOAT_EQ(m.smoothness, 0.9f);
  EXPECT_TRUE(m.HasProperty("_Decal"));
  // Setting null removes the property instead of storing an empty one.
  m.SetTexture("_Decal", nullptr);
  EXPECT_FALSE(m.HasProperty("_Decal"));

  // A renderer makes its default material once; ownMaterial copies once.
  MeshRenderer* a = MakeBox({}, 0);
  MeshRenderer* b = MakeBox({}, 0);
  auto shared = a->material();
  // The default is kept after the first call; a new one each time would lose changes made through
  // the earlier pointer.
  EXPECT_EQ(a->material(), shared);
  EXPECT_EQ(shared->color, Color::white());
  b->setMaterial(shared);
  // `b` shares its material with `a` at this point, so it gets a copy. Later calls return that
  // same copy, and painting it black leaves `a` white.
  auto own = b->ownMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(b->ownMaterial(), own);
  own->color = Color::black();
  EXPECT_EQ(a->material()->color, Color::white());
}

TEST(CubemapTest, FacesMapBackToTheirDirectionsAndTheGradientRuns) {
  Cubemap cube(8);
  // Mark one off-centre pixel per face; sampling its direction finds it.
  for (int f = 0; f < 6; ++f) cube.faces[f]->SetPixel(1, 6, Color(f / 10.0f, 1, 0, 1));
  // Turns the centre of a pixel into the -1..1 range of a face: 1.5 / 8 * 2 - 1 = -0.625 across
  // and 6.5 / 8 * 2 - 1 = 0.625 up.
  const float s = (1 + 0.5f) / 8 * 2 - 1, t = (6 + 0.5f) / 8 * 2 - 1;
  for (int f = 0; f < 6; ++f) {
    const Vector3 dir = Cubemap::FaceDirection(static_cast<Cubemap::Face>(f), s, t);
    // Multiplied by 3 because the length of a direction must not matter to the lookup.
    EXPECT_NEAR(cube.Sample(dir * 3).r, f / 10.0f, 0.01f) << f;
  }
  // The side faces' rows run upwards.
  EXPECT_GT(Cubemap::FaceDirection(Cubemap::PositiveZ, 0, 1).y, 0);

  const Color sky(0, 0, 1), horizon(1, 1, 1), ground(0, 1, 0);
  auto gradient = Cubemap::Gradient(sky, horizon, ground, 32);
  const auto close = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f &&
           std::fabs(a.b - b.b) < 0.05f;
  };
  EXPECT_TRUE(close(gradient->Sample(Vector3::up()), sky));
  EXPECT_TRUE(close(gradient->Sample(Vector3::down()), ground));
  // These directions are level, and the last one points at an edge between two side faces, where
  // the two must agree on the horizon's colour.
  for (Vector3 level : {Vector3::forward(), Vector3::left(), Vector3(1, 0, -1)})
    EXPECT_TRUE(close(gradient->Sample(level), horizon));
}

TEST_F(RenderTest, FogEndsAtTheFarPlaneUnlessSet) {
  Camera* cam = MakeCamera({}, {0, 0, 1});
  cam->farClipPlane = 800;
  EXPECT_FLOAT_EQ(RenderSettings::FogEnd(*cam), 800);
  // Once set, the distance wins over the camera's far plane.
  RenderSettings::fogEndDistance = 300;
  RenderSettings::skybox = Cubemap::Gradient(Color::blue(), Color::white(), Color::black(), 2);
  EXPECT_FLOAT_EQ(RenderSettings::FogEnd(*cam), 300);
  // These settings are static and outlive the test's objects. Reset puts the fog back to following
  // the camera and lets go of the sky.
  RenderSettings::Reset();
  EXPECT_FLOAT_EQ(RenderSettings::FogEnd(*cam), 800);
  EXPECT_EQ(RenderSettings::skybox, nullptr);
}

}  // namespace
}  // namespace vantrel
