// The culling components of the visibility refresh: the object manager and
// its four marker kinds, the detail groups and the world-limit object.
#include <gtest/gtest.h>

#include "state/config.h"
#include "state/distance_objects.h"
#include "state/manage_limit.h"
#include "state/manage_object.h"
#include "state/manage_object_detail.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class DistanceCullingTest : public EngineFixture {
 protected:
  // Runs one frame that is a refresh frame.
  void Refresh() {
    // Raises the refresh flag by hand, so a test decides exactly which frames may switch objects.
    Config::refreshObjectQuality = true;
    RunFrames(1);
  }
  template <class Marker>
  GameObject* Marked(Vector3 at) {
    GameObject* go = GameObject::Create("Marked");
    go->transform().setPosition(at);
    go->AddComponent<Marker>();
    return go;
  }
};

TEST_F(DistanceCullingTest, EachMarkerKindHasItsOwnReach) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().setPosition({1000, 30, -1000});  // the height never counts
  const Vector3 origin(1000, 0, -1000);
  // One object 300 east and 250 north of the camera: 550 on the ground.
  const Vector3 far = origin + Vector3(300, 0, 250);
  // Distance is the sum of the east and north offsets, not the straight line. Here that is 300 +
  // 250 = 550, while the straight line would be about 390 and would already be in reach at 500.
  struct Row {
    float objectDistance;
    bool object, mini, mission;
  };
  // The second row shows that the limit itself is still in reach. A mini marker gets a third of
  // the distance: 550 / 3 is 183, too short for 550, but 1700 / 3 is 566, which is enough.
  const Row rows[] = {
      {500, false, false, false}, {550, true, false, true}, {1700, true, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.objectDistance);
    GameObject* object = Marked<DistanceObject>(far);
    GameObject* mini = Marked<DistanceObjectMini>(far);
    GameObject* mission = Marked<DistanceObjectMission>(far);
    GameObject* track = Marked<DistanceObjectTrack>(far);
    // One less than the marker's distance, so it must stay hidden in each row, even when
    // ObjectDistance is 1700.
    track->GetComponent<DistanceObjectTrack>()->DistanceMax = 549;
    // The markers are in the scene before their manager is created, an order the other manager
    // tests here keep too.
    auto* manager = GameObject::Create("ManageObject")->AddComponent<ManageObject>();
    Config::ObjectDistance = row.objectDistance;
    Refresh();
    EXPECT_EQ(object->activeSelf(), row.object);
    EXPECT_EQ(mini->activeSelf(), row.mini);
    EXPECT_EQ(mission->activeSelf(), row.mission);
    EXPECT_FALSE(track->activeSelf()) << "the track marker keeps its own limit";
    for (GameObject* go : {object, mini, mission, track, &manager->gameObject()})
      GameObject::Destroy(go);
    // Lets the destruction take effect, so that the next row starts without this row's markers and
    // manager.
    RunFrames(1);
  }

  // A mini marker at a third of the normal distance, and just past it.
  Config::ObjectDistance = 500;
  // A third of 500 is 166.67. The offsets add up to 100 + 66 = 166 here and to 167 for the next
  // marker, one on each side of the limit.
  GameObject* near = Marked<DistanceObjectMini>(origin + Vector3(-100, 0, 66));
  GameObject* past = Marked<DistanceObjectMini>(origin + Vector3(-100, 0, 67));
  GameObject::Create("ManageObject")->AddComponent<ManageObject>();
  Refresh();
  EXPECT_TRUE(near->activeSelf());
  EXPECT_FALSE(past->activeSelf());
}

TEST_F(DistanceCullingTest, MissionMarkersKeepTheirStateWhileAMissionRuns) {
  GameObject::Create("Main Camera");
  Config::ObjectDistance = 500;
  GameObject* nearMission = Marked<DistanceObjectMission>({10, 0, 0});
  GameObject* farMission = Marked<DistanceObjectMission>({900, 0, 0});
  GameObject* farObject = Marked<DistanceObject>({900, 0, 0});
  // Both mission markers now have the opposite state to what their distance asks for: near but
  // off, far but on. A switch in either direction would therefore show.
  nearMission->SetActive(false);  // the mission hid it
  GameObject::Create("ManageObject")->AddComponent<ManageObject>();
  Config::MissionStep = Config::mstepInGame;
  Refresh();
  EXPECT_FALSE(nearMission->activeSelf());
  EXPECT_TRUE(farMission->activeSelf());
  EXPECT_FALSE(farObject->activeSelf()) << "other markers still follow the camera";
  // With the mission over, the same positions give the opposite result, so it was MissionStep that
  // held the markers back.
  Config::MissionStep = Config::mstepNone;
  Refresh();
  EXPECT_TRUE(nearMission->activeSelf());
  EXPECT_FALSE(farMission->activeSelf());
}

TEST_F(DistanceCullingTest, OnlyRefreshFramesSwitchAndDestroyedMarkersAreSkipped) {
  GameObject::Create("Main Camera");
  Config::ObjectDistance = 500;
  GameObject* kinds[] = {
      Marked<DistanceObject>({900, 0, 0}), Marked<DistanceObjectMini>({900, 0, 0}),
      Marked<DistanceObjectTrack>({900, 0, 0}), Marked<DistanceObjectMission>({900, 0, 0})};
  // Created after the four that will be destroyed. When it is switched off at the end, the refresh
  // has got past the dead entries and not merely survived them.
  GameObject* survivor = Marked<DistanceObject>({900, 0, 0});
  GameObject::Create("ManageObject")->AddComponent<ManageObject>();
  Config::refreshObjectQuality = false;
  RunFrames(3);
  EXPECT_TRUE(survivor->activeSelf()) << "no refresh, no change";
  for (GameObject* go : kinds) GameObject::Destroy(go);
  // Runs before the refresh so that the markers are really gone by the time the manager looks at
  // them.
  RunFrames(1);
  Refresh();  // would read through every destroyed marker
  EXPECT_FALSE(survivor->activeSelf());
}

TEST_F(DistanceCullingTest, DetailGroupSwitchesOnlyOnCrossingItsRange) {
  // The detail group measures from the object named Player, not from the camera as the markers do.
  GameObject* car = GameObject::Create("Player");
  Config::ObjectDistance = 500;
  GameObject* holder = GameObject::Create("Detail");
  holder->transform().setPosition({0, 0, 0});
  auto* detail = holder->AddComponent<ManageObjectDetail>();
  detail->DistanceMult = 0.5f;  // 250
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  detail->allActive = {a, b};
  struct Step {
    float x;
    bool groupOn;
  };
  // The range is 500 * 0.5 = 250 and the limit itself is outside: 249 is on, 250 is off. This
  // differs from the markers, where an equal distance is still in reach. The step to 400 stays off
  // without a crossing, and 100 crosses back.
  const Step steps[] = {{249, true}, {250, false}, {400, false}, {100, true}};
  for (const Step& s : steps) {
    car->transform().setPosition({s.x, 0, 0});
    Refresh();
    EXPECT_EQ(detail->isActive, s.groupOn) << s.x;
    EXPECT_EQ(a->activeSelf(), s.groupOn) << s.x;
    EXPECT_EQ(b->activeSelf(), s.groupOn) << s.x;
  }
  // Between the transitions a member switched elsewhere stays as it is.
  b->SetActive(false);
  // The car is still at 100, so no crossing happens and the group is not written again. b stays
  // off although isActive is true.
  Refresh();
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(DistanceCullingTest, LimitObjectShowsOnlyBeyondTheSquare) {
  GameObject* car = GameObject::Create("Player");
  GameObject* warning = GameObject::Create("LimitWarning");
  auto* limit = GameObject::Create("ManageLimit")->AddComponent<ManageLimit>();
  limit->thisGameobject = warning;
  struct Step {
    Vector3 at;
    bool shown;
  };
  // Each axis is compared with 1250 on its own. The corner (-1250, 1250) is about 1768 from the
  // centre and still inside, while half a unit more on one axis is outside. The height of 900
  // plays no part.
  const Step steps[] = {{{1250, 0, 0}, false},
                        {{1250.5f, 0, 0}, true},
                        {{0, 0, -1251}, true},
                        {{-1250, 0, 1250}, false},
                        {{-1300, 900, 0}, true}};
  for (const Step& s : steps) {
    car->transform().setPosition(s.at);
    Refresh();
    EXPECT_EQ(warning->activeSelf(), s.shown) << s.at.x << "," << s.at.z;
  }
}

}  // namespace
}  // namespace vantrel
