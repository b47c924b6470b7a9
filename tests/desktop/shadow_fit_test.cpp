// The sun shadow map's fit to the view: it covers what the camera sees out
// to the shadow distance, keeps its texel size as the camera turns, moves in
// whole texels, and picks as casters what can shade the covered ground
// (including tall things towards the sun) and nothing else.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/shadow_map.h"

namespace vantrel {
namespace {

const Vector3 kSun = Vector3(0.35f, -0.8f, 0.45f).normalized();

struct Lens {
  const char* name;
  Vector3 eye;
  Vector3 euler;  // the camera's turn
  float fov, aspect, nearPlane, distance;
};

const Lens kLenses[] = {
    {"chase camera", {10, 4, -20}, {12, 30, 0}, 60, 16.0f / 9.0f, 0.3f, 60},
    {"narrow, looking down", {-300, 40, 500}, {60, -120, 0}, 30, 4.0f / 3.0f, 1, 80},
    {"wide, looking into the sun", {0, 2, 0}, {-5, 218, 0}, 100, 2.0f, 0.1f, 40},
};

ShadowFit Fit(const Lens& lens, Vector3 eye, Quaternion turn, int size = 2048) {
  return FitSunShadow(eye, turn * Vector3::forward(), lens.fov, lens.aspect, lens.nearPlane,
                      lens.distance, kSun, size);
}

// The eight corners of the view between its near plane and `distance`.
std::vector<Vector3> SliceCorners(const Lens& lens, Vector3 eye, Quaternion turn) {
  std::vector<Vector3> corners;
  const float tanY = std::tan(lens.fov * 0.5f * Mathf::Deg2Rad);
  for (float depth : {lens.nearPlane, lens.distance})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        corners.push_back(
            eye + turn * Vector3(sx * depth * tanY * lens.aspect, sy * depth * tanY, depth));
  return corners;
}

TEST(ShadowFit, CoversTheViewOutToTheShadowDistanceOnTheMap) {
  for (const Lens& lens : kLenses) {
    SCOPED_TRACE(lens.name);
    const Quaternion turn = Quaternion::Euler(lens.euler);
    const ShadowFit fit = Fit(lens, lens.eye, turn);
    for (Vector3 corner : SliceCorners(lens, lens.eye, turn)) {
      // Inside the sphere, give or take the texel the centre was moved by.
      EXPECT_LE((corner - fit.centre).magnitude(), fit.radius + fit.texelSize * 1.5f);
      const Vector3 onMap = fit.toTexture.MultiplyPoint(corner);
      EXPECT_GE(onMap.x, -0.001f);
      EXPECT_LE(onMap.x, 1.001f);
      EXPECT_GE(onMap.y, -0.001f);
      EXPECT_LE(onMap.y, 1.001f);
      EXPECT_GT(onMap.z, 0.0f);
      EXPECT_LT(onMap.z, 1.0f);
      EXPECT_TRUE(fit.Covers(Bounds(corner, Vector3(0.1f, 0.1f, 0.1f))));
    }
    EXPECT_NEAR(fit.texelSize, 2 * fit.radius / 2048, 1e-5f);
  }
}

// A point nearer the sun lies at a smaller depth in the map: the depth test
// lets the caster above shade the ground below it.
TEST(ShadowFit, WhatIsNearerTheSunIsNearerInTheMap) {
  const Lens& lens = kLenses[0];
  const ShadowFit fit = Fit(lens, lens.eye, Quaternion::Euler(lens.euler));
  const Vector3 ground = fit.centre;
  const Vector3 roof = ground - kSun * 12;
  const Vector3 a = fit.toTexture.MultiplyPoint(ground), b = fit.toTexture.MultiplyPoint(roof);
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_LT(b.z, a.z);
}

TEST(ShadowFit, TurningTheCameraKeepsTheTexelSizeAndMovingItStepsInWholeTexels) {
  for (const Lens& lens : kLenses) {
    SCOPED_TRACE(lens.name);
    const ShadowFit first = Fit(lens, lens.eye, Quaternion::Euler(lens.euler));
    float lastX = 0;
    for (int step = 1; step <= 24; ++step) {
      // The car drives and the camera swings round behind it.
      const Vector3 eye = lens.eye + Vector3(0.013f, 0, 0.021f) * static_cast<float>(step);
      const Quaternion turn = Quaternion::Euler(lens.euler + Vector3(0, 7.5f * step, 0));
      const ShadowFit fit = Fit(lens, eye, turn);
      EXPECT_FLOAT_EQ(fit.radius, first.radius);
      EXPECT_FLOAT_EQ(fit.texelSize, first.texelSize);
      // The world's origin lands on the map at the same fraction of a texel
      // every time: the grid of texels never slides under the scene.
      const Vector3 origin = fit.toTexture.MultiplyPoint(Vector3::zero()) * 2048.0f;
      const float fractionX = origin.x - std::floor(origin.x);
      if (step > 1) {
        EXPECT_NEAR(std::fmod(fractionX - lastX + 1.5f, 1.0f) - 0.5f, 0, 0.02f);
      }
      lastX = fractionX;
    }
  }
}

TEST(ShadowFit, CastersAreWhatCanShadeTheCoveredGround) {
  const Lens& lens = kLenses[0];
  const ShadowFit fit = Fit(lens, lens.eye, Quaternion::Euler(lens.euler));
  const Vector3 box(2, 2, 2);
  struct Case {
    const char* what;
    Vector3 at;
    bool casts;
  };
  const Vector3 sideways = Vector3::Cross(kSun, Vector3::up()).normalized();
  const Case cases[] = {
      {"in the middle of the view", fit.centre, true},
      {"a tower towards the sun, outside the view", fit.centre - kSun * (fit.radius + 100), true},
      {"beyond the reach towards the sun", fit.centre - kSun * (fit.radius + 400), false},
      {"behind the ground, away from the sun", fit.centre + kSun * (fit.radius + 30), false},
      {"to the side of the covered ground", fit.centre + sideways * (fit.radius + 20), false},
  };
  for (const Case& c : cases) EXPECT_EQ(fit.Covers(Bounds(c.at, box)), c.casts) << c.what;
}

TEST(ShadowFit, ASunStraightAboveStillMakesAMap) {
  const ShadowFit fit =
      FitSunShadow({0, 2, 0}, Vector3::forward(), 60, 1.5f, 0.3f, 50, Vector3::down(), 1024);
  const Vector3 onMap = fit.toTexture.MultiplyPoint(fit.centre);
  EXPECT_NEAR(onMap.x, 0.5f, 1e-3f);
  EXPECT_NEAR(onMap.y, 0.5f, 1e-3f);
  EXPECT_TRUE(std::isfinite(onMap.z));
}

}  // namespace
}  // namespace vantrel
