// Per-layer cull distances measured both ways: straight from the camera
// (spherical) or along the view axis, to the nearest point of the bounds.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class LayerCullTest : public EngineFixture {};

TEST_F(LayerCullTest, SphericalAndPlanarDistancesDifferOffTheAxis) {
  Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->farClipPlane = 1000;
  float distances[32] = {};
  distances[13] = 100;
  struct Case {
    const char* what;
    Vector3 centre, size;
    bool spherical, planar;
  };
  const Case cases[] = {
      {"ahead, inside", {0, 0, 99}, {0, 0, 0}, true, true},
      {"ahead, past", {0, 0, 101}, {0, 0, 0}, false, false},
      // 80 ahead and 80 aside: 113 from the eye, 80 along the axis.
      {"off the axis", {80, 0, 80}, {0, 0, 0}, false, true},
      {"past, but its near side is inside", {0, 0, 105}, {20, 20, 20}, true, true},
      {"beside the camera, far to the side", {150, 0, 0}, {0, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    const Bounds b(c.centre, c.size);
    cam->SetLayerCullDistances(distances, true);
    EXPECT_EQ(cam->WithinCullDistance(b, 13), c.spherical) << c.what << " (spherical)";
    cam->SetLayerCullDistances(distances, false);
    EXPECT_EQ(cam->WithinCullDistance(b, 13), c.planar) << c.what << " (planar)";
    // Other layers reach to the far plane.
    EXPECT_TRUE(cam->WithinCullDistance(b, 12)) << c.what;
  }
}

}  // namespace
}  // namespace vantrel
