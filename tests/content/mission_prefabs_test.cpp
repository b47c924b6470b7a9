// The mission content of every track: the course as its authoring leaves
// it, and the pieces the track controller is wired to.
#include "content/mission_prefabs.h"

#include <gtest/gtest.h>

#include <string>

#include "car/track_main.h"
#include "car/track_node.h"
#include "car/track_path.h"
#include "car/track_tuto.h"
#include "content/track_data.h"
#include "content/world_layout.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/services/led_sign.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points. A mismatch is reported without ending the test.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class MissionPrefabsTest : public EngineFixture {
 protected:
  void SetUp() override { RegisterMissionPrefabs(); }
};

TEST_F(MissionPrefabsTest, EveryTrackHasItsContent) {
  ASSERT_EQ(TrackSpots().size(), 8u);
  for (int id = 1; id <= 8; ++id)
    EXPECT_TRUE(Resources::HasPrefab("mission/M" + std::to_string(id) + "-prefab")) << id;
}

// Loads each track through its registered prefab name, while the controller test below calls
// BuildMissionContent directly. Fatal checks guard the pointers and counts that later lines rely
// on.
TEST_F(MissionPrefabsTest, TheCourseIsNamedLinkedAndFacesAlongTheData) {
  for (const TrackSpotData& spot : TrackSpots()) {
    SCOPED_TRACE(spot.id);
    GameObject* root = Resources::Instantiate("mission/M" + std::to_string(spot.id) + "-prefab");
    ASSERT_NE(root, nullptr);
    auto* track = root->GetComponent<TrackMain>();
    ASSERT_NE(track, nullptr);
    Transform* path = track->trackPath.get();
    ASSERT_NE(path, nullptr);
    EXPECT_NE(path->gameObject().GetComponent<TrackPath>(), nullptr);
    // Found while the prefab was being created: the whole tree was there.
    EXPECT_EQ(track->firstNode.get(), path->Find("1"));

    // Stays 0 when no course names this spot, so the width check below also fails for a track
    // without a course.
    float width = 0;
    for (const CityCourse& course : CityLayoutData().courses)
      if (course.spot == spot.id) width = course.width;
    ASSERT_GT(width, 20) << "room for a slide";
    const auto& data = spot.nodes;
    // The last node takes its direction from data[i - 1]. With a single node that index would wrap
    // below zero.
    ASSERT_GE(data.size(), 2u);
    // Equal counts keep the GetChild calls below within range, including the look ahead to i + 1.
    ASSERT_EQ(path->childCount(), static_cast<int>(data.size()));
    for (size_t i = 0; i < data.size(); ++i) {
      Transform* node = path->GetChild(static_cast<int>(i));
      const auto* link = node->gameObject().GetComponent<TrackNode>();
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(node->name(), std::to_string(i + 1));
      ExpectNear(node->position(), data[i]);
      EXPECT_EQ(link->previousNode.get(),
                i > 0 ? path->GetChild(static_cast<int>(i - 1)) : nullptr);
      const bool last = i + 1 == data.size();
      EXPECT_EQ(link->nextNode.get(), last ? nullptr : path->GetChild(static_cast<int>(i + 1)));
      // A node faces the next one. The last has no next, so it keeps the direction of the leg that
      // reaches it.
      const Vector3 along = last ? data[i] - data[i - 1] : data[i + 1] - data[i];
      ExpectNear(node->forward(), along.normalized());
      // The gate posts stand at the edges of the paved course, across it.
      Transform* left = node->Find("PostLeft");
      Transform* right = node->Find("PostRight");
      ASSERT_TRUE(left && right);
      const Vector3 across = right->position() - left->position();
      // The posts stand one unit less apart than the course is wide, so a width of 24 gives 23.
      EXPECT_NEAR(across.magnitude(), width - 1, 0.01f);
      // A zero dot product means the gate is square to the node's heading. The vector across is
      // not normalized, so at 23 apart the 0.01 allows a sine of only about 0.0004.
      EXPECT_NEAR(Vector3::Dot(across, node->forward()), 0, 0.01f);
    }
    Object::Destroy(root);
    // A frame of zero length follows Destroy before the next track is built, so no game time
    // passes in between.
    engine.RunFrame(0);
  }
}

TEST_F(MissionPrefabsTest, TheControllerIsWiredToItsSignSmokeRespawnAndTutorial) {
  for (const TrackSpotData& spot : TrackSpots()) {
    SCOPED_TRACE(spot.id);
    GameObject* root = BuildMissionContent(spot);
    Transform& t = root->transform();
    auto* track = root->GetComponent<TrackMain>();

    Transform* sign = t.Find("LedSign");
    ASSERT_NE(sign, nullptr);
    // The controller must hold the very component found in the tree, not merely an equal one.
    EXPECT_EQ(track->LedSign.get(), sign->gameObject().GetComponent<LedSign>());
    ExpectNear(sign->position(), spot.ledSign.position);
    // Measured as an angle because a quaternion and its negation are the same rotation, which a
    // comparison by component would miss.
    EXPECT_NEAR(Quaternion::Angle(sign->rotation(), spot.ledSign.rotation()), 0, 1e-2);

    GameObject* smoke = track->CrashedSmokes.get();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->name(), "CrashedSmokes");
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_NE(smoke->GetComponent<ParticleEmitter>(), nullptr);

    // The respawn point is optional in the data. Without one the controller's reference must be
    // null.
    if (spot.forceRespawn) {
      ASSERT_NE(track->ForceRespawn.get(), nullptr);
      EXPECT_EQ(track->ForceRespawn->name(), "ForceRespawn");
      ExpectNear(track->ForceRespawn->position(), spot.forceRespawn->position);
    } else {
      EXPECT_EQ(track->ForceRespawn.get(), nullptr);
    }

    Transform* tutoObject = t.Find("TrackTuto");
    ASSERT_NE(tutoObject, nullptr);
    auto* tuto = tutoObject->gameObject().GetComponent<TrackTuto>();
    ASSERT_NE(tuto, nullptr);
    // Two entries are needed because the first two materials are compared below.
    ASSERT_GE(tuto->allR.size(), 2u);
    for (const auto& r : tuto->allR) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->material()->color.a, 0) << "hidden until the fade";
    }
    EXPECT_NE(tuto->allR[0]->material(), tuto->allR[1]->material()) << "each fades its own";

    auto* finish = root->GetComponent<AudioSource>();
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(finish->clip, nullptr);
    // The finish sound must wait to be played rather than start with the content.
    EXPECT_FALSE(finish->playOnAwake);
    Object::Destroy(root);
    engine.RunFrame(0);
  }
}

TEST(TrackPathTest, AuthoringNamesLinksAndTurnsAnyChildren) {
  // This test does not use the fixture, so it makes its own engine before the first GameObject.
  Engine engine;
  GameObject* go = GameObject::Create("TrackPath");
  auto* path = go->AddComponent<TrackPath>();
  const Vector3 points[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  // Sorting by name would reverse the children and turn the first node to (0, 0, -1), so these
  // names show that numbering follows child order.
  const char* names[] = {"b", "a", "7"};
  for (int i = 0; i < 3; ++i) {
    GameObject* child = GameObject::Create(names[i], &go->transform());
    child->transform().setPosition(points[i]);
  }
  // Only the middle child starts with a TrackNode, so Author must both add missing nodes and reuse
  // an existing one.
  auto* kept = go->transform().GetChild(1)->gameObject().AddComponent<TrackNode>();
  path->Author();
  const Transform& t = go->transform();
  EXPECT_EQ(t.GetChild(0)->name(), "1");
  EXPECT_EQ(t.GetChild(1)->name(), "2");
  EXPECT_EQ(t.GetChild(2)->name(), "3");
  EXPECT_EQ(path->FirstNode(), t.GetChild(0));
  EXPECT_EQ(t.GetChild(1)->gameObject().GetComponent<TrackNode>(), kept)
      << "an existing node stays";
  for (int i = 0; i < 3; ++i) {
    const auto* node = t.GetChild(i)->gameObject().GetComponent<TrackNode>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GizmosColor, path->pathColor);
  }
  // The leg from (0, 0, 0) to (10, 0, 0) normalizes to (1, 0, 0), and the next, to (10, 0, 10), to
  // (0, 0, 1).
  ExpectNear(t.GetChild(0)->forward(), {1, 0, 0});
  ExpectNear(t.GetChild(1)->forward(), {0, 0, 1});
  // The last looks on, away from the one before.
  ExpectNear(t.GetChild(2)->forward(), {0, 0, 1});
}

}  // namespace
}  // namespace vantrel
