// A press on the screen to a texture coordinate: the camera's ray through a
// pointer pixel (origin bottom left) hits a textured quad's mesh collider
// where the picture shows that point.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/application.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class PointerRayTest : public EngineFixture {
 protected:
  void SetUp() override {
    Screen::SetResolution(800, 600, 160);
    // A 4 x 3 quad facing -Z, texture (0, 0) at its lower left; the object
    // scales it to 8 x 6 and puts it 5 m in front of the camera.
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}};
    quad->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad->triangles = {0, 2, 1, 0, 3, 2};
    GameObject* body = GameObject::Create("Body");
    body->transform().setPosition({0, 0, 5});
    body->transform().setLocalScale({2, 2, 1});
    collider = body->AddComponent<MeshCollider>();
    collider->setSharedMesh(quad);

    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  }

  MeshCollider* collider = nullptr;
  Camera* camera = nullptr;
};

struct PixelCase {
  Vector2 pixel;
  bool hits;
  Vector2 uv;
};

void ExpectHits(const Camera& camera, const MeshCollider* collider,
                std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases) {
    SCOPED_TRACE("pixel " + std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y));
    const Ray ray = camera.ScreenPointToRay(c.pixel);
    RaycastHit hit;
    const bool hits = Physics::Raycast(ray.origin, ray.direction, hit, 200);
    ASSERT_EQ(hits, c.hits);
    if (!hits) continue;
    EXPECT_EQ(hit.collider, collider);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_LE(hit.triangleIndex, 1);
    const Vector3 b = hit.barycentricCoordinate;
    EXPECT_NEAR(b.x + b.y + b.z, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 2e-3f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 2e-3f);
  }
}

TEST_F(PointerRayTest, PerspectiveCameraRayHitsTheTextureCoordinateUnderThePixel) {
  // 90 degrees up and down: at 5 m the view is 13.3 x 10 m, the quad 8 x 6.
  camera->fieldOfView = 90;
  ExpectHits(*camera, collider,
             {
                 {{400, 300}, true, {0.5f, 0.5f}},
                 {{200, 150}, true, {1 / 12.0f, 1 / 12.0f}},  // low pixel, low v
                 {{600, 450}, true, {11 / 12.0f, 11 / 12.0f}},
                 {{300, 400}, true, {0.5f - 5 / 24.0f, 0.5f + 5 / 18.0f}},
                 {{500, 200}, true, {0.5f + 5 / 24.0f, 0.5f - 5 / 18.0f}},
                 {{700, 300}, false, {}},  // right of the quad
                 {{400, 560}, false, {}},  // above it
             });
}

TEST_F(PointerRayTest, OrthographicCameraSeesTextureSpace) {
  // An orthographic camera framing the quad exactly: the viewport point is
  // the texture coordinate, as the paint canvas works.
  camera->orthographic = true;
  camera->orthographicSize = 3;
  ExpectHits(*camera, collider,
             {
                 {{400, 300}, true, {0.5f, 0.5f}},
                 {{80, 60}, true, {0.1f, 0.1f}},
                 {{720, 60}, true, {0.9f, 0.1f}},
                 {{80, 540}, true, {0.1f, 0.9f}},
                 {{200, 450}, true, {0.25f, 0.75f}},
             });
  // Turned about its axis, the quad shows its texture turned too.
  collider->transform().setRotation(Quaternion::Euler(0, 0, 90));
  ExpectHits(*camera, collider,
             {
                 {{400, 300}, true, {0.5f, 0.5f}},
                 {{400, 500}, true, {0.75f, 0.5f}},  // 2 m up: along its own x
             });
}

}  // namespace
}  // namespace vantrel
