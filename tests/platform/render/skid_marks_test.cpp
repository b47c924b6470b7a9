// The skid marks' ring buffer: trails of joined quads, the oldest giving
// way when it is full, the fade, and the mesh the renderer draws.
#include "platform/render/skid_marks.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class SkidMarksTest : public EngineFixture {
 protected:
  SkidMarks* Make(int capacity) {
    GameObject* go = GameObject::Create("Marks");
    return go->AddComponent<SkidMarks>(capacity);
  }
  // A wheel sliding along +Z from z0, one quad per metre.
  static void Slide(SkidMarks& m, int trail, float x, float z0, int quads) {
    for (int i = 0; i <= quads; ++i) m.AddPoint(trail, {x, 0, z0 + i}, Vector3::up(), 1);
  }
};

TEST_F(SkidMarksTest, ATrailLaysJoinedQuadsAcrossItsWayAboveTheGround) {
  SkidMarks& m = *Make(16);
  Slide(m, 0, 2, 0, 3);
  const std::vector<SkidQuad> q = m.quads();
  ASSERT_EQ(q.size(), 3u) << "the first point only starts the trail";
  for (size_t i = 0; i < q.size(); ++i) {
    // Left and right of the way (+Z), the mark's width apart, lifted.
    EXPECT_NEAR(q[i].corners[1].x, 2 - m.width / 2, 1e-4f);
    EXPECT_NEAR(q[i].corners[2].x, 2 + m.width / 2, 1e-4f);
    EXPECT_NEAR(q[i].corners[1].y, m.lift, 1e-4f);
    EXPECT_NEAR(q[i].corners[1].z, static_cast<float>(i + 1), 1e-4f);
    if (i > 0) {
      EXPECT_EQ(q[i].corners[0], q[i - 1].corners[1]) << "quads join end to end";
      EXPECT_EQ(q[i].corners[3], q[i - 1].corners[2]);
    }
  }
}

TEST_F(SkidMarksTest, ShortStepsWaitAndAnEndedTrailStartsAfresh) {
  SkidMarks& m = *Make(16);
  m.AddPoint(1, {0, 0, 0}, Vector3::up(), 1);
  m.AddPoint(1, {0, 0, 0.1f}, Vector3::up(), 1);
  EXPECT_EQ(m.count(), 0) << "a step under minStep lays nothing";
  m.AddPoint(1, {0, 0, 1}, Vector3::up(), 1);
  EXPECT_EQ(m.count(), 1);
  m.EndTrail(1);
  m.AddPoint(1, {5, 0, 5}, Vector3::up(), 1);
  EXPECT_EQ(m.count(), 1) << "no quad bridges the gap after the trail ended";
  m.AddPoint(1, {5, 0, 6}, Vector3::up(), 1);
  ASSERT_EQ(m.count(), 2);
  EXPECT_NEAR(m.quads().back().corners[0].z, 5, 1e-4f);
  m.AddPoint(SkidMarks::kMaxTrails, {0, 0, 0}, Vector3::up(), 1);  // out of range: ignored
}

TEST_F(SkidMarksTest, AFullBufferDropsItsOldestQuadsFirst) {
  SkidMarks& m = *Make(4);
  Slide(m, 0, 0, 0, 6);  // six quads into four places
  EXPECT_EQ(m.count(), 4);
  const std::vector<SkidQuad> q = m.quads();
  ASSERT_EQ(q.size(), 4u);
  for (size_t i = 0; i < q.size(); ++i)
    EXPECT_NEAR(q[i].corners[1].z, static_cast<float>(i + 3), 1e-4f) << "oldest first";
  EXPECT_EQ(m.mesh()->vertexCount(), 16);
  EXPECT_EQ(m.mesh()->triangleCount(), 8);
}

struct FadeCase {
  float age;  // fraction of the lifetime
  float alpha;
};

class SkidFadeTest : public SkidMarksTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SkidFadeTest, MarksStayDarkForHalfTheirLifeThenFadeOut) {
  SkidMarks& m = *Make(8);
  m.lifetime = 10;
  SkidQuad q;
  q.strength = 0.8f;
  q.age = GetParam().age * m.lifetime;
  EXPECT_NEAR(m.AlphaOf(q), 0.8f * GetParam().alpha, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ages, SkidFadeTest,
                         ::testing::Values(FadeCase{0, 1}, FadeCase{0.5f, 1}, FadeCase{0.75f, 0.5f},
                                           FadeCase{1, 0}, FadeCase{2, 0}));

TEST_F(SkidMarksTest, MarksAgeAndFadedOnesRetire) {
  SkidMarks& m = *Make(32);
  m.lifetime = 1;
  Slide(m, 0, 0, 0, 2);
  m.Simulate(0.6f);
  Slide(m, 1, 3, 0, 2);  // a second wheel's, younger
  ASSERT_EQ(m.count(), 4);
  // The mesh carries each quad's alpha in its vertex colours.
  const std::shared_ptr<Mesh>& mesh = m.mesh();
  EXPECT_LT(mesh->colors.front().a, mesh->colors.back().a) << "the older marks have faded";
  m.Simulate(0.5f);
  EXPECT_EQ(m.count(), 2) << "the first trail's marks are gone";
  m.Simulate(0.6f);
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.mesh()->vertexCount(), 0);
}

TEST_F(SkidMarksTest, FramesAgeTheMarksOnScaledTime) {
  SkidMarks& m = *Make(8);
  Slide(m, 0, 0, 0, 1);
  Time::setTimeScale(0);
  RunFrames(30);
  EXPECT_FLOAT_EQ(m.quads().front().age, 0) << "a paused game keeps its marks fresh";
  Time::setTimeScale(1);
  RunFrames(30);
  EXPECT_NEAR(m.quads().front().age, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace vantrel
