// The physics mirrors only what changed: a static collider is re-read when
// its transform (or a parent's) changed, layers when a layer changed. Each
// case below warms the mirror with a query first, so that a change the
// physics failed to notice would leave the collider where it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

constexpr Vector3 kOld{0, 0, 0};
constexpr Vector3 kNew{10, 0, 0};

bool HitsAt(Vector3 at, int layerMask = Physics::kAllLayers) {
  return Physics::Raycast(at + Vector3(0, 5, 0), Vector3::down(), 10, layerMask);
}

// A unit box collider on `post`, under `parent` and `grandParent` (roots at
// the origin, unrotated).
struct Scene {
  GameObject* grandParent;
  GameObject* parent;
  GameObject* post;
  GameObject* elsewhere;  // a root of its own at kNew + (0, 0, 20)
};

Scene Build() {
  Scene s;
  s.grandParent = GameObject::Create("GrandParent");
  s.parent = GameObject::Create("Parent", &s.grandParent->transform());
  s.post = GameObject::Create("Post", &s.parent->transform());
  s.post->AddComponent<BoxCollider>();
  s.elsewhere = GameObject::Create("Elsewhere");
  s.elsewhere->transform().setPosition(kNew + Vector3(0, 0, 20));
  return s;
}

struct MoveCase {
  const char* what;
  std::function<void(Scene&)> move;  // puts the post's collider at kNew
};

class PoseSyncTest : public EngineFixture {};

TEST_F(PoseSyncTest, AStaticColliderIsSeenWhereverAChangeToItsTransformsPutsIt) {
  const std::vector<MoveCase> cases = {
      {"its own world position", [](Scene& s) { s.post->transform().setPosition(kNew); }},
      {"its own local position", [](Scene& s) { s.post->transform().setLocalPosition(kNew); }},
      {"its parent moved", [](Scene& s) { s.parent->transform().setPosition(kNew); }},
      {"its grandparent moved", [](Scene& s) { s.grandParent->transform().Translate(kNew); }},
      {"its parent turned about a point away from it",
       [](Scene& s) {
         s.parent->transform().setPosition(kNew * 0.5f);
         s.post->transform().setLocalPosition(kNew * -0.5f);
         (void)HitsAt(kOld);  // the mirror reads the pose in between
         s.parent->transform().Rotate({0, 180, 0});
       }},
      {"its parent scaled",
       [](Scene& s) {
         s.post->transform().setLocalPosition({1, 0, 0});
         (void)HitsAt({1, 0, 0});
         s.parent->transform().setLocalScale({10, 1, 1});
       }},
      {"reparented under a root elsewhere, keeping its local pose",
       [](Scene& s) {
         s.post->transform().setLocalPosition({0, 0, -20});
         (void)HitsAt({0, 0, -20});
         s.post->transform().SetParent(&s.elsewhere->transform(), false);
       }},
      {"moved while switched off, then switched on",
       [](Scene& s) {
         s.post->SetActive(false);
         EXPECT_FALSE(HitsAt(kOld));
         s.parent->transform().setPosition(kNew);
         s.post->SetActive(true);
       }},
      {"moved twice, the first move already seen",
       [](Scene& s) {
         s.post->transform().setPosition({3, 0, 0});
         EXPECT_TRUE(HitsAt({3, 0, 0}));
         s.post->transform().setPosition(kNew);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s = Build();
    ASSERT_TRUE(HitsAt(kOld));
    RunFrames(2);  // fixed steps sync too
    c.move(s);
    EXPECT_TRUE(HitsAt(kNew));
    EXPECT_FALSE(HitsAt(kOld));
    // And a body dropped there lands on it in the steps that follow.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().setPosition(kNew + Vector3(0, 2, 0));
    ball->AddComponent<SphereCollider>()->setRadius(0.25f);
    ball->AddComponent<Rigidbody>();
    RunFrames(90);
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.05f);
    Object::Destroy(s.grandParent);
    Object::Destroy(s.elsewhere);
    Object::Destroy(ball);
    RunFrames(1);
  }
}

TEST_F(PoseSyncTest, UnchangedTransformsKeepTheirChangeCountAndChangedOnesPassItDown) {
  Scene s = Build();
  Transform& post = s.post->transform();
  Transform& parent = s.parent->transform();
  const uint64_t before = post.changeCount();
  EXPECT_EQ(post.changeCount(), before);
  s.elsewhere->transform().setPosition({1, 2, 3});
  EXPECT_EQ(post.changeCount(), before) << "an unrelated transform moved";
  const uint64_t parentBefore = parent.changeCount();
  s.grandParent->transform().setLocalRotation(Quaternion::Euler(0, 30, 0));
  EXPECT_NE(post.changeCount(), before);
  EXPECT_NE(parent.changeCount(), parentBefore);
  const uint64_t after = post.changeCount();
  const uint64_t parentAfter = parent.changeCount();
  post.setLocalPosition({0, 1, 0});
  EXPECT_EQ(parent.changeCount(), parentAfter) << "a child's move is not its parent's";
  EXPECT_NE(post.changeCount(), after);
}

TEST_F(PoseSyncTest, CachedWorldPosesMatchTheParentChainExactly) {
  Scene s = Build();
  s.grandParent->transform().setPosition({1.3f, -2, 7});
  s.grandParent->transform().setRotation(Quaternion::Euler(10, 33, -5));
  s.parent->transform().setLocalScale({2, 0.5f, 3});
  s.parent->transform().setLocalRotation(Quaternion::Euler(0, 71, 12));
  s.post->transform().setLocalPosition({0.7f, 1.1f, -4});
  for (int round = 0; round < 3; ++round) {
    const Transform& t = s.post->transform();
    const Vector3 chain = t.parent()->TransformPoint(t.localPosition());
    const Quaternion rotation = s.grandParent->transform().localRotation() *
                                s.parent->transform().localRotation() * t.localRotation();
    EXPECT_EQ(t.position(), chain);
    EXPECT_EQ(t.rotation(), rotation);
    s.parent->transform().Rotate({0, 17, 0});
  }
}

TEST_F(PoseSyncTest, ALayerChangeIsSeenByMaskedCastsAndByTheCollisionFilter) {
  constexpr int kLayerA = 3, kLayerB = 9;
  struct LayerCase {
    const char* what;
    bool onBody;  // the collider belongs to a (floating) rigid body
  };
  const std::vector<LayerCase> cases = {{"a static collider", false},
                                        {"a rigid body's collider", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* post = GameObject::Create("Post");
    post->setLayer(kLayerA);
    post->AddComponent<BoxCollider>();
    if (c.onBody) post->AddComponent<Rigidbody>()->setUseGravity(false);
    ASSERT_TRUE(HitsAt(kOld, 1 << kLayerA));
    ASSERT_FALSE(HitsAt(kOld, 1 << kLayerB));
    RunFrames(2);
    post->setLayer(kLayerB);
    EXPECT_FALSE(HitsAt(kOld, 1 << kLayerA));
    EXPECT_TRUE(HitsAt(kOld, 1 << kLayerB));
    // Switched back before any query: the mirror must not keep layer B.
    post->setLayer(kLayerA);
    RunFrames(1);
    EXPECT_TRUE(HitsAt(kOld, 1 << kLayerA));
    EXPECT_FALSE(HitsAt(kOld, 1 << kLayerB));
    Object::Destroy(post);
    RunFrames(1);
  }
  // The collision filter: a ball on a layer the ground ignores falls through
  // once the ground moves to that ignored pair.
  PhysicsWorld::Current()->IgnoreLayerCollision(kLayerA, kLayerB, true);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({20, 1, 20});
  GameObject* ball = GameObject::Create("Ball");
  ball->setLayer(kLayerA);
  ball->transform().setPosition({0, 1, 0});
  ball->AddComponent<SphereCollider>()->setRadius(0.25f);
  ball->AddComponent<Rigidbody>();
  RunFrames(60);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
  ground->setLayer(kLayerB);
  RunFrames(60);
  EXPECT_LT(ball->transform().position().y, -1.0f);
}

// Short rays cast from a body (its wheels) share one lookup of what lies
// around it. Whatever changes between two casts must show in the second:
// an object moved under the ray, one made or switched off there, a layer
// change, and the body itself driving out of the box it looked up.
TEST_F(PoseSyncTest, RaysFromABodySeeEveryChangeAroundItBetweenCasts) {
  GameObject* car = GameObject::Create("Car");
  car->transform().setPosition({0, 2, 0});
  car->AddComponent<BoxCollider>()->setSize({2, 0.5f, 4});
  auto* body = car->AddComponent<Rigidbody>();
  body->setIsKinematic(true);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({6, 1, 6});
  GameObject* block = GameObject::Create("Block");
  block->transform().setPosition({0, 0, 30});
  block->AddComponent<BoxCollider>();
  RunFrames(1);
  // From under each corner of the car, straight down, as wheels cast.
  auto distanceBelow = [&](Vector3 corner) {
    RaycastHit hit;
    const Vector3 from = car->transform().TransformPoint(corner);
    return Physics::Raycast(from, Vector3::down(), hit, 3, ~(1 << 5), false, body) ? hit.distance
                                                                                   : -1.0f;
  };
  const Vector3 corner{0.8f, -0.3f, 1.5f};
  const Vector3 otherCorner{-0.8f, -0.3f, -1.5f};
  ASSERT_NEAR(distanceBelow(corner), 1.7f, 1e-3f);
  ASSERT_NEAR(distanceBelow(otherCorner), 1.7f, 1e-3f);

  struct Change {
    const char* what;
    std::function<void()> make;
    float expected;  // distance below `corner` afterwards, -1 for nothing
  };
  const Vector3 under = car->transform().TransformPoint(corner) + Vector3(0, -1.2f, 0);
  const std::vector<Change> changes = {
      {"a block moved under the ray", [&] { block->transform().setPosition(under); }, 0.7f},
      {"the block switched off", [&] { block->SetActive(false); }, 1.7f},
      {"the block switched on again", [&] { block->SetActive(true); }, 0.7f},
      {"the block moved to a layer the ray skips",
       [&] {
         block->setLayer(5);
         ground->setLayer(5);
       },
       -1.0f},
      {"the car moved to where nothing is below it",
       [&] {
         block->setLayer(0);
         ground->setLayer(0);
         car->transform().setPosition({0, 2, 12});
       },
       -1.0f},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    distanceBelow(otherCorner);  // the first wheel's cast looks the box up
    c.make();
    EXPECT_NEAR(distanceBelow(corner), c.expected, 1e-3f);
  }
  // Ignoring the car: its own box is never hit from inside it.
  car->transform().setPosition({0, 2, 0});
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({0, 2.1f, 0}, Vector3::down(), hit, 3, Physics::kAllLayers, false, body));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
}

// A body's collider follows its transform when the move comes from above:
// a parent (with no physics of its own) moved or turned, while other
// transforms the world does not mirror move too.
TEST_F(PoseSyncTest, ABodyIsSeenWhereItsParentsMovePutIt) {
  GameObject* trailer = GameObject::Create("Trailer");
  GameObject* crate = GameObject::Create("Crate", &trailer->transform());
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>()->setIsKinematic(true);
  GameObject* unrelated = GameObject::Create("Unrelated");
  RunFrames(1);
  ASSERT_TRUE(HitsAt(kOld));
  unrelated->transform().setPosition({3, 3, 3});
  ASSERT_TRUE(HitsAt(kOld));  // a sync for nothing the world mirrors
  trailer->transform().setPosition(kNew);
  EXPECT_FALSE(HitsAt(kOld));
  EXPECT_TRUE(HitsAt(kNew));
  // Turned half round its own point: the crate, at its centre, stays put;
  // moved back and turned, it is where the parent's pose puts it.
  trailer->transform().setPosition(kOld);
  crate->transform().setLocalPosition(kNew);
  trailer->transform().setRotation(Quaternion::Euler(0, 180, 0));
  EXPECT_TRUE(HitsAt(-kNew));
  EXPECT_FALSE(HitsAt(kNew));
  RunFrames(1);
  EXPECT_TRUE(HitsAt(-kNew));
}

}  // namespace
}  // namespace vantrel
