// The paint view of the showroom, played through touches on the real scene:
// strokes, undo, the automatic bake, decals, repaint, effects, tool changes,
// saving (and failing to), reset, leaving without saving and a second visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/content.h"
#include "garage/cam_garage.h"
#include "garage/car_info.h"
#include "garage/paint_menu.h"
#include "garage/texture_painter.h"
#include "garage/toast.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/camera.h"
#include "platform/render/jpeg.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Loads the real garage scene, opens its paint view and keeps pointers to the garage, the menu and
// the painter. Tests aim at points of the car, turn them into screen pixels and send touches
// there, so the camera, the collider and the canvas all take part.
class PaintTest : public EngineFixture {
 protected:
  // Two frames let the scene's objects start before the garage is looked up. OpenPaintView must
  // come last, as it needs the garage pointer.
  void SetUp() override {
    RegisterContent();
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    RunFrames(2);
    garage = FindObjectOfType<CamGarage>();
    ASSERT_NE(garage, nullptr);
    OpenPaintView();
  }

  // Waits a second for the view to open and then reads the menu and the painter from the garage.
  // The order matters, as the painter is reached through the menu. Its assertions return only from
  // here, not from the calling test.
  void OpenPaintView() {
    garage->CustumPaintBT();
    RunSeconds(1);
    menu = garage->myPainter.get();
    ASSERT_NE(menu, nullptr);
    painter = menu->myTexturePainter.get();
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(painter->gameObject().activeInHierarchy());
  }

  // The screen pixel of a point of the car (object space of the model).
  Vector2 OnCar(Vector3 local = {0, 0.72f, 1.2f}) const {
    // The point goes from the car's space to the world and then through the painter's camera to
    // the screen, where the depth is dropped. It follows the car and camera as they stand, so it
    // should be asked for again after either moves.
    const CarInfo* car = garage->CurrentInfo();
    const Camera* camera = painter->sceneCamera.get();
    const Vector3 p = camera->WorldToScreenPoint(car->transform().TransformPoint(local));
    return {p.x, p.y};
  }
  // A pixel close to a corner of the screen, where a ray does not meet the car.
  static Vector2 OffCar() { return {5, 5}; }

  // The touch is queued for finger 0 and takes effect in the frames run afterwards, so at least
  // one is needed for it to be seen.
  void Touch(TouchPhase phase, Vector2 at, int frames = 1) {
    engine.input().InjectTouch(0, phase, at);
    RunFrames(frames);
  }
  // A press held for `frames` frames in place, then lifted.
  void Hold(Vector2 at, int frames) {
    Touch(TouchPhase::Began, at, frames);
    Touch(TouchPhase::Ended, at);
  }

  std::shared_ptr<Material> Body() const { return PaintMenu::BodyMaterial(*garage->CurrentInfo()); }
  fs::path File() const { return Application::persistentDataPath() / "Car1.jpg"; }
  std::string ToastText() const {
    Toast* toast = Config::myToast.get();
    return toast && toast->toastText ? toast->toastText->text : "";
  }

  // The scene owns these objects; the pointers are only borrowed and hold for as long as it stays
  // loaded.
  CamGarage* garage = nullptr;
  PaintMenu* menu = nullptr;
  TexturePainter* painter = nullptr;
};

TEST_F(PaintTest, TheBodyShowsTheCanvasAndATouchOnItHitsTheBody) {
  // The material must use the very texture the painter draws on, not a copy, or strokes would not
  // appear on the car.
  EXPECT_EQ(Body()->mainTexture, painter->canvasTexture());
  Vector3 at;
  EXPECT_TRUE(painter->HitTestUVPosition(OnCar(), at));
  // A hit is given in canvas units centred on zero, so the width runs from -0.5 to 0.5 and not
  // from 0 to 1.
  EXPECT_GE(at.x, -0.5f);
  EXPECT_LE(at.x, 0.5f);
  EXPECT_FALSE(painter->HitTestUVPosition(OffCar(), at));
  EXPECT_FLOAT_EQ(painter->brushSize, 0.35f);
  EXPECT_FLOAT_EQ(painter->decalSize, 0.02f);
}

}  // namespace
}  // namespace vantrel
namespace vantrel {
namespace {
// Steps four bytes per texel and compares the first two channels, counting a texel once even if
// both differ. The second texture must have at least as many pixels as the first, whose size sets
// the loop.
int ChangedTexels(const Texture2D& a, const Texture2D& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels().size(); i += 4)
    if (a.pixels()[i] != b.pixels()[i] || a.pixels()[i + 1] != b.pixels()[i + 1]) ++n;
  return n;
}
// Places one decal with a tap and compares the painted canvas with the baked texture beneath it.
TEST_F(PaintTest, DebugDecal) {
  // Tool 1 places decals, which is why the pending stamp can be read as a DecalStamp below.
  menu->OnClickSelectTool(1);
  RunFrames(2);
  ASSERT_NE(painter->cursorDecal, nullptr);
  Touch(TouchPhase::Began, OnCar());
  Touch(TouchPhase::Ended, OnCar());
  ASSERT_EQ(painter->allBrushes.size(), 1u);
  // The stamp is held by reference, so it is printed before another frame can bake or change the
  // pending list. Reading it as a DecalStamp throws if another kind of stamp is waiting.
  const auto& st = std::get<DecalStamp>(painter->canvas().pending()[0]);
  printf("uv %f %f size %f rot %f decal %p\n", st.uv.x, st.uv.y, st.size, st.rotation,
         (void*)st.decal.get());
  RunFrames(1);
  // Counts the texels that the waiting decal has changed on the canvas but that are not yet in the
  // bake.
  printf("changed %d\n", ChangedTexels(*painter->canvasTexture(), *painter->bakedTexture()));
}
}  // namespace
}  // namespace vantrel
#include "content/car_body.h"
#include "platform/physics/physics.h"
namespace vantrel {
namespace {
// Prints, for four points on the body, where a ray through their screen pixel lands and which face
// owns the texture coordinate found there.
TEST_F(PaintTest, DebugUv) {
  const CarBody& body = GetCarBody(1);
  for (Vector3 local : {Vector3{0, 0.72f, 1.2f}, Vector3{0.82f, 0.45f, 0.5f},
                        Vector3{-0.82f, 0.45f, 0.5f}, Vector3{0, 1.2f, -0.25f}}) {
    const Camera* camera = painter->sceneCamera.get();
    const Vector3 world = garage->CurrentInfo()->transform().TransformPoint(local);
    const Vector3 p = camera->WorldToScreenPoint(world);
    // The ray goes back through the same pixel, so it can stop at a nearer part of the body than
    // the point it was aimed at.
    Ray ray = camera->ScreenPointToRay({p.x, p.y});
    RaycastHit hit;
    // The mask has the bit of the paint layer alone, so other colliders in front of the car are
    // ignored. If the printed hit is 0, the values after it do not come from a hit.
    bool ok = Physics::Raycast(ray.origin, ray.direction, hit, 200, 1 << kPaintBodyLayer);
    printf(
        "local %.2f %.2f %.2f screen %.1f %.1f hit %d point %.2f %.2f %.2f uv %.3f %.3f tri %d\n",
        local.x, local.y, local.z, p.x, p.y, ok, hit.point.x, hit.point.y, hit.point.z,
        hit.textureCoord.x, hit.textureCoord.y, hit.triangleIndex);
    // Finds the face whose area of the texture holds the coordinate; its centre can then be
    // compared with the local point aimed at.
    for (const auto& f : body.faces)
      if (f.island.Contains(hit.textureCoord))
        printf("   island of %s centre %.2f %.2f %.2f\n", f.name.c_str(), f.center.x, f.center.y,
               f.center.z);
  }
}
}  // namespace
}  // namespace vantrel
namespace vantrel {
namespace {
// Prints the pose of the paint collider, its rigidbody and the car side by side, so that any
// offset between them shows.
TEST_F(PaintTest, DebugPose) {
  MeshCollider* c = painter->bodyCollider.get();
  ASSERT_NE(c, nullptr);
  Vector3 p = c->transform().position();
  Vector3 s = c->transform().lossyScale();
  Vector3 e = c->transform().eulerAngles();
  printf("collider obj %s pos %.2f %.2f %.2f scale %.2f %.2f %.2f euler %.1f %.1f %.1f\n",
         c->gameObject().name().c_str(), p.x, p.y, p.z, s.x, s.y, s.z, e.x, e.y, e.z);
  Rigidbody* rb = c->GetComponent<Rigidbody>();
  Vector3 q = rb->position();
  printf("rb pos %.2f %.2f %.2f\n", q.x, q.y, q.z);
  Vector3 cp = garage->CurrentInfo()->transform().position();
  printf("car %.2f %.2f %.2f name %s\n", cp.x, cp.y, cp.z,
         garage->CurrentInfo()->gameObject().name().c_str());
  // Looks straight down from a height of 5 over 10 units, so it reaches -5, and lists the
  // colliders of all layers along the way.
  auto hits = Physics::RaycastAll({0, 5, 1.2f}, {0, -1, 0}, 10, ~0);
  for (auto& h : hits)
    printf("down hit %s at %.2f %.2f %.2f\n", h.collider->gameObject().name().c_str(), h.point.x,
           h.point.y, h.point.z);
}
}  // namespace
}  // namespace vantrel
namespace vantrel {
namespace {
// Compares two ways of finding a point on the body: the ray's own hit, and the places that the
// mesh gives for the same texture coordinate.
TEST_F(PaintTest, DebugUvConsistency) {
  const Mesh& mesh = *painter->bodyCollider->sharedMesh();
  printf("verts %zu uv %zu tris %d\n", mesh.vertices.size(), mesh.uv.size(), mesh.triangleCount());
  for (Vector3 from : {Vector3{0, 5, 1.2f}, Vector3{0, 5, -1.5f}, Vector3{5, 0.3f, 0.5f}}) {
    RaycastHit h;
    // The two points above a height of 1 look down; the one at the side, at 0.3, looks along
    // negative x towards the car.
    Vector3 dir = from.y > 1 ? Vector3{0, -1, 0} : Vector3{-1, 0, 0};
    if (!Physics::Raycast(from, dir, h, 10, ~0)) {
      printf("miss\n");
      continue;
    }
    Vector2 uv = h.textureCoord;
    printf("hit %.2f %.2f %.2f tri %d uv %.3f %.3f\n", h.point.x, h.point.y, h.point.z,
           h.triangleIndex, uv.x, uv.y);
    for (int t = 0; t < mesh.triangleCount(); ++t) {
      uint32_t i0 = mesh.triangles[t * 3], i1 = mesh.triangles[t * 3 + 1],
               i2 = mesh.triangles[t * 3 + 2];
      Vector2 a = mesh.uv[i0], b = mesh.uv[i1], c = mesh.uv[i2];
      // Twice the signed area of the triangle in texture space. Zero means that it has no area
      // there, and dividing by it below would fail.
      float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
      if (d == 0) continue;
      // The weights of the three corners, which add up to 1. With corners (0,0), (1,0) and (0,1)
      // and the coordinate (0.25,0.25), d is 1 and the weights are 0.5, 0.25 and 0.25.
      float l0 = ((b.y - c.y) * (uv.x - c.x) + (c.x - b.x) * (uv.y - c.y)) / d,
            l1 = ((c.y - a.y) * (uv.x - c.x) + (a.x - c.x) * (uv.y - c.y)) / d, l2 = 1 - l0 - l1;
      // A negative weight lies outside the triangle. The small margin keeps points on an edge, so
      // a shared edge can list two triangles.
      if (l0 < -1e-4 || l1 < -1e-4 || l2 < -1e-4) continue;
      // Mixes the corner positions by the same weights. The result is in the mesh's own space,
      // while the hit point above is in world space.
      Vector3 p = mesh.vertices[i0] * l0 + mesh.vertices[i1] * l1 + mesh.vertices[i2] * l2;
      printf("   uv in tri %d -> %.2f %.2f %.2f\n", t, p.x, p.y, p.z);
    }
  }
}
}  // namespace
}  // namespace vantrel
