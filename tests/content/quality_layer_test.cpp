// The quality layer of the driving scene: the city's merged scenery becomes
// marked tiles while the groups keep every collider, and in a refresh frame
// exactly the tiles within reach of the camera are shown.
#include "content/quality_layer.h"

#include <gtest/gtest.h>

#include "content/content.h"
#include "platform/core/operations.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "state/config.h"
#include "state/distance_objects.h"
#include "state/fps.h"
#include "state/manage_quality.h"
#include "state/utils.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Runs the scenery tiling, the distance refresh and the text-called operations against the built
// FreeFlight scene rather than a mock. Each test starts from a freshly loaded scene that has
// already run two frames. From there the tests change shared Config values directly, then read the
// outcome from live objects, the camera or the string an operation returns.
class QualityLayerTest : public EngineFixture {
 protected:
  void SetUp() override {
    // Registration comes first, because the scene is then loaded by name.
    RegisterContent();
    ASSERT_TRUE(engine.LoadSceneNow("FreeFlight"));
    RunFrames(2);
  }
};

TEST_F(QualityLayerTest, SceneryTilesCarryMarkersAndTheGroupsKeepTheirColliders) {
  ASSERT_NE(GameObject::Find("Fps"), nullptr);
  EXPECT_NE(GameObject::Find("Fps")->GetComponent<ManageQuality>(), nullptr);
  EXPECT_NE(GameObject::Find("Fps")->GetComponent<Fps>(), nullptr);
  int groups = 0;
  for (Renderer* r : Renderer::all()) {
    GameObject& go = r->gameObject();
    // Tiles are children of their group, so the parent check leaves only the root groups on layers
    // 13 to 15.
    if (go.layer() < 13 || go.layer() > 15 || go.transform().parent()) continue;
    ++groups;
    EXPECT_FALSE(r->enabled()) << go.name() << ": its picture moved into tiles";
    EXPECT_NE(go.GetComponent<Collider>(), nullptr) << go.name();
    EXPECT_GT(go.transform().childCount(), 0) << go.name();
    // The tiles together show the group's picture where it was.
    const auto* filter = go.GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    int triangles = 0;
    bool first = true;
    Bounds together;
    for (int i = 0; i < go.transform().childCount(); ++i) {
      const GameObject& tile = go.transform().GetChild(i)->gameObject();
      const auto* shown = tile.GetComponent<MeshRenderer>();
      if (!shown) continue;
      triangles += shown->mesh()->triangleCount();
      // The first tile seeds the box; growing a default Bounds instead could pull in space that no
      // tile covers.
      if (first) together = shown->bounds();
      together.Encapsulate(shown->bounds());
      first = false;
    }
    // Equal triangle totals catch lost or doubled pieces, while the bounds below catch tiles that
    // were shifted or scaled.
    EXPECT_EQ(triangles, filter->mesh->triangleCount()) << go.name();
    const Bounds original = r->bounds();
    EXPECT_NEAR((together.center - original.center).magnitude(), 0, 0.01f) << go.name();
    EXPECT_NEAR((together.size - original.size).magnitude(), 0, 0.01f) << go.name();
  }
  // Without a minimum count, the loop would pass even if no group had matched.
  EXPECT_GT(groups, 5);
  // Props go by the short distance; the spot-hidden parked cars keep their
  // state during missions.
  for (DistanceObjectMini* m : FindObjectsOfType<DistanceObjectMini>(true))
    EXPECT_EQ(m->gameObject().layer(), 13) << m->gameObject().name();
  EXPECT_FALSE(FindObjectsOfType<DistanceObjectMission>(true).empty());
  EXPECT_GT(FindObjectsOfType<DistanceObject>(true).size(), 50u);
}

TEST_F(QualityLayerTest, ARefreshShowsExactlyTheTilesWithinReachOfTheCamera) {
  // Pushes the refresh timer far ahead, so that the next frame is a refresh frame.
  Config::refreshObjectQualityTime = 999;
  RunFrames(1);
  ASSERT_TRUE(Config::refreshObjectQuality);
  const Vector3 eye = GameObject::Find("Main Camera")->transform().position();
  const float reach = Config::ObjectDistance;
  ASSERT_GT(reach, 0);
  int shown = 0, hidden = 0;
  // Passing true includes inactive objects; otherwise the hidden tiles would never be checked.
  for (DistanceObject* m : FindObjectsOfType<DistanceObject>(true)) {
    const bool within = Utils::DistanceFast(eye, m->transform().position()) <= reach;
    EXPECT_EQ(m->gameObject().activeSelf(), within) << m->gameObject().name();
    ++(within ? shown : hidden);
  }
  // Props get a third of the reach, limit included: with a reach of 300, one measured at 100 shows
  // and one at 101 is hidden.
  for (DistanceObjectMini* m : FindObjectsOfType<DistanceObjectMini>(true))
    EXPECT_EQ(m->gameObject().activeSelf(),
              Utils::DistanceFast(eye, m->transform().position()) <= reach / 3)
        << m->gameObject().name();
  // Both outcomes must occur, or showing or hiding everything could pass.
  EXPECT_GT(shown, 0);
  EXPECT_GT(hidden, 0);
}

TEST_F(QualityLayerTest, BoundOperationsRefuseWhatTheDialogWouldNotOffer) {
  Config::Step = Config::stepPause;
  EXPECT_EQ(OperationRegistry::Call("Fps.onClick_FpsNo", {}),
            "the low-frame-rate dialog is not showing");
  EXPECT_EQ(Config::Step, Config::stepPause) << "a pause is no dialog to leave";
  // An empty reply means success, so each bad value must return some message.
  for (const char* bad : {"2", "-0.5", "half", ""})
    EXPECT_NE(OperationRegistry::Call("ManageQuality.SetQuality", {bad}), "") << bad;
  EXPECT_NE(OperationRegistry::Call("ManageQuality.SetQuality", {}), "");
  // Differs from the 0 requested next, so the call asks for a real change.
  Config::Quality = -1;
  EXPECT_EQ(OperationRegistry::Call("ManageQuality.SetQuality", {"0"}), "");
  EXPECT_FLOAT_EQ(Camera::main()->farClipPlane, 500);
  EXPECT_EQ(Camera::main()->renderingPath, Camera::RenderingPath::VertexLit);
}

}  // namespace
}  // namespace vantrel
