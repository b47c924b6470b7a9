// The city as built: its named objects, ground under every placement of the
// eight tracks, course nodes on their roads and clear of scenery, water
// volumes, bridges and the terrain's surfaces.
#include "content/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ai/add_rigidbody.h"
#include "ai/begin_kine.h"
#include "car/terrain_texture.h"
#include "content/pickups_layer.h"
#include "content/track_data.h"
#include "content/world_layout.h"
#include "content/world_parts.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/render/render.h"
#include "platform/render/surface_textures.h"
#include "platform/services/traffic.h"

namespace vantrel {
namespace {

constexpr int kSceneryMask =
    (1 << kSmallSceneryLayer) | (1 << kMediumSceneryLayer) | (1 << kLargeSceneryLayer);

class WorldTest : public ::testing::Test {
 protected:
  // The city is large: build it once for all the checks.
  static void SetUpTestSuite() {
    engine = new Engine();
    {
      Engine::BuildScope scope;
      BuildCity();
    }
    Physics::SyncTransforms();
  }
  static void TearDownTestSuite() {
    delete engine;
    engine = nullptr;
  }

  // The ground a car placed at `p` would stand on: the first solid hit of a
  // ray from 2 m above it.
  static bool Ground(Vector3 p, RaycastHit& hit) {
    return Physics::Raycast(p + Vector3(0, 2, 0), Vector3::down(), hit, 6.0f);
  }

  // The scenery colliders within `radius` of p at car height, leaving out
  // the groups a mission hides.
  static std::vector<std::string> Obstacles(Vector3 p, float radius,
                                            const std::vector<std::string>& hidden) {
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere(p + Vector3(0, 1.2f, 0), radius, kSceneryMask)) {
      const std::string& name = c->gameObject().name();
      if (std::find(hidden.begin(), hidden.end(), name) == hidden.end()) names.push_back(name);
    }
    return names;
  }

  static inline Engine* engine = nullptr;
};

TEST_F(WorldTest, HasItsNamedObjectsAndTrafficLanes) {
  GameObject* centre = GameObject::Find("CityCenter");
  ASSERT_NE(centre, nullptr);
  EXPECT_LE(
      std::fabs(centre->transform().position().x) + std::fabs(centre->transform().position().z),
      1.0f);
  ASSERT_NE(Terrain::activeTerrain(), nullptr);
  GameObject* traffic = GameObject::Find("TrafficCarsContainer");
  ASSERT_NE(traffic, nullptr);
  auto* spawner = traffic->GetComponent<TrafficSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_GT(spawner->lanes().size(), 20u);
  EXPECT_EQ(spawner->carCount(), 7);
  // Lanes lie on the road surface, bridges included.
  for (const TrafficLane& lane : spawner->lanes())
    for (size_t i = 0; i < lane.points.size(); i += 7) {
      RaycastHit hit;
      ASSERT_TRUE(Ground(lane.points[i], hit)) << lane.name;
      EXPECT_NEAR(hit.point.y, lane.points[i].y, 0.3f) << lane.name << " point " << i;
    }
}

TEST_F(WorldTest, EverySpotPlacementStandsOnFreeGround) {
  ASSERT_EQ(TrackSpots().size(), 8u);
  for (const TrackSpotData& spot : TrackSpots()) {
    std::vector<std::pair<const char*, Vector3>> places = {
        {"respawn", spot.respawn.position}, {"spawnStart", spot.spawnStart.position}};
    if (spot.forceRespawn) places.push_back({"forceRespawn", spot.forceRespawn->position});
    for (auto& [what, p] : places) {
      RaycastHit hit;
      ASSERT_TRUE(Ground(p, hit)) << spot.name << " " << what;
      EXPECT_NEAR(hit.point.y, p.y, 1.0f) << spot.name << " " << what;
      EXPECT_GE(p.y - hit.point.y, -0.3f) << spot.name << " " << what << " is under the road";
      EXPECT_TRUE(Obstacles(p, 3.0f, {}).empty()) << spot.name << " " << what;
    }
    RaycastHit hit;
    EXPECT_TRUE(Ground(spot.ledSign.position, hit)) << spot.name << " sign";
    EXPECT_TRUE(Obstacles(spot.ledSign.position, 2.0f, {}).empty()) << spot.name << " sign";
  }
}

TEST_F(WorldTest, EveryCourseNodeIsOnItsRoadAndClearOfScenery) {
  TerrainTexture texture(Terrain::activeTerrain());
  for (const TrackSpotData& spot : TrackSpots()) {
    int surface = kSurfaceAsphalt;
    for (const CityCourse& c : CityLayoutData().courses)
      if (c.spot == spot.id) surface = c.surface;
    for (size_t i = 0; i < spot.nodes.size(); ++i) {
      const Vector3 p = spot.nodes[i];
      RaycastHit hit;
      ASSERT_TRUE(Ground(p, hit)) << spot.name << " node " << i + 1;
      EXPECT_NEAR(hit.point.y, p.y, 1.0f) << spot.name << " node " << i + 1;
      if (dynamic_cast<HeightFieldCollider*>(hit.collider)) {
        EXPECT_EQ(texture.GetTextureID(p), surface) << spot.name << " node " << i + 1;
      }
      EXPECT_TRUE(Obstacles(p, 5.0f, spot.hideObjects).empty()) << spot.name << " node " << i + 1;
    }
  }
}

// The car reappears at forceRespawn after a win: on a road of its course,
// whose spur joins the course's nearest node.
TEST_F(WorldTest, EveryForceRespawnIsOnASpurOfItsCourse) {
  const CityModel model(CityLayoutData(), TrackSpots());
  for (const TrackSpotData& spot : TrackSpots()) {
    if (!spot.forceRespawn) continue;
    const Vector2 exit(spot.forceRespawn->position.x, spot.forceRespawn->position.z);
    const CityRoad* spur = nullptr;
    for (const CityRoad& road : model.roads())
      if (road.name == "Course_" + spot.name + "_Exit") spur = &road;
    ASSERT_NE(spur, nullptr) << spot.name;
    EXPECT_TRUE(spur->course);
    ASSERT_EQ(spur->path.size(), 2u);
    EXPECT_LT(Vector2::Distance(spur->path.back(), exit), 1e-3f) << spot.name;
    const Vector2 from = spur->path.front();
    for (const Vector3& n : spot.nodes)
      EXPECT_GE(Vector2::Distance({n.x, n.z}, exit) + 1e-3f, Vector2::Distance(from, exit))
          << spot.name << ": the spur starts at the nearest node";
    EXPECT_EQ(model.CellAt(model.Column(exit.x), model.Row(exit.y)), CityModel::kCourse)
        << spot.name;
  }
}

TEST_F(WorldTest, TheBridgeCourseCrossesTheRiverOnABridge) {
  const TrackSpotData* bridge = FindTrackSpot(8);
  ASSERT_NE(bridge, nullptr);
  const CityModel model(CityLayoutData(), TrackSpots());
  int overWater = 0;
  for (const Vector3& p : bridge->nodes) {
    if (model.RiverDistance(p.x, p.z) > CityLayoutData().riverWidth / 2) continue;
    ++overWater;
    RaycastHit hit;
    ASSERT_TRUE(Ground(p, hit));
    EXPECT_EQ(dynamic_cast<HeightFieldCollider*>(hit.collider), nullptr) << "a deck, not the bed";
    // Sliding along its rails, or landing on its deck, must not end a drift.
    EXPECT_TRUE(hit.collider->gameObject().CompareTag("DriftOK"));
    EXPECT_NEAR(hit.point.y, p.y, 0.3f);
    // The deck is above the water: a car on it touches no water volume.
    EXPECT_TRUE(
        Physics::OverlapSphere(hit.point + Vector3(0, 1, 0), 0.9f, 1 << kWaterLayer, true).empty());
  }
  EXPECT_GE(overWater, 1);
}

TEST_F(WorldTest, WaterVolumesAreTriggersOnTheWaterLayer) {
  GameObject* water = GameObject::Find("Water");
  ASSERT_NE(water, nullptr);
  ASSERT_GE(water->transform().childCount(), 2);
  for (Transform* child : water->transform().children()) {
    EXPECT_EQ(child->gameObject().layer(), kWaterLayer) << child->name();
    for (Collider* c : child->gameObject().GetComponents<Collider>())
      EXPECT_TRUE(c->isTrigger()) << child->name();
  }
  // A car that leaves the road into the river or the harbour sinks into water.
  const CityLayout& city = CityLayoutData();
  const Vector2 river = (city.riverPath[1] + city.riverPath[2]) * 0.5f;
  const Vector2 harbour = (city.harbourMin + city.harbourMax) * 0.5f;
  for (Vector2 at : {river, harbour}) {
    RaycastHit ground;
    ASSERT_TRUE(Physics::Raycast({at.x, 20, at.y}, Vector3::down(), ground, 60.0f));
    EXPECT_LT(ground.point.y, city.riverWaterY - 2) << "the bed lies under the water";
    EXPECT_FALSE(
        Physics::OverlapSphere(ground.point + Vector3(0, 1.2f, 0), 0.3f, 1 << kWaterLayer, true)
            .empty());
  }
}

TEST_F(WorldTest, TheTerrainLayersTellAsphaltGrassAndDirtApart) {
  TerrainTexture texture(Terrain::activeTerrain());
  ASSERT_EQ(Terrain::activeTerrain()->terrainData->layerNames,
            (std::vector<std::string>{"asphalt", "grass", "dirt", "sand"}));
  const CityLayout& city = CityLayoutData();
  const Vector2 street = city.streets[1].path[0] * 0.5f + city.streets[1].path[1] * 0.5f;
  EXPECT_EQ(texture.GetTextureID({street.x, 0, street.y}), kSurfaceAsphalt);
  EXPECT_EQ(texture.GetTextureID(FindTrackSpot(7)->nodes[5]), kSurfaceDirt);
  EXPECT_EQ(texture.GetTextureID({1230, 0, 1230}), kSurfaceGrass);
}

// Every prop of the city, with its group's name.
std::vector<GameObject*> CityProps() {
  std::vector<GameObject*> props;
  for (const CityPropGroup& group : CityLayoutData().props)
    if (GameObject* root = GameObject::Find(group.name))
      for (Transform* child : root->transform().children()) props.push_back(&child->gameObject());
  return props;
}

// The props stand where a driver meets them (streets, the market, the
// quays), each group with some, all asleep until the player's car comes.
TEST_F(WorldTest, PropsStandInEveryGroupAsleepOnTheGround) {
  ASSERT_GE(CityLayoutData().props.size(), 5u);
  for (const CityPropGroup& group : CityLayoutData().props) {
    GameObject* root = GameObject::Find(group.name);
    ASSERT_NE(root, nullptr) << group.name;
    EXPECT_GE(root->transform().childCount(), 3) << group.name;
  }
  const std::vector<GameObject*> props = CityProps();
  EXPECT_GE(props.size(), 60u);
  EXPECT_LE(props.size(), 300u) << "every prop is a body: keep them few";
  for (GameObject* prop : props) {
    EXPECT_EQ(prop->tag(), "RigidKine") << prop->name();
    EXPECT_EQ(prop->layer(), kSmallSceneryLayer) << prop->name();
    // Kinematic (BeginKine) or no body at all (AddRigidbody) until touched.
    const Rigidbody* body = prop->GetComponent<Rigidbody>();
    const bool standing =
        body ? body->isKinematic() : prop->GetComponent<AddRigidbody>() != nullptr;
    EXPECT_TRUE(standing) << prop->name();
    EXPECT_TRUE(body ? prop->GetComponent<BeginKine>() != nullptr : true) << prop->name();
    const Vector3 p = prop->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(p + Vector3(0, 0.05f, 0), Vector3::down(), hit, 2.0f, ~0, false, body))
        << prop->name() << " floats";
    EXPECT_LT(p.y - hit.point.y, 0.15f) << prop->name() << " floats";
    EXPECT_TRUE(dynamic_cast<HeightFieldCollider*>(hit.collider) != nullptr ||
                hit.collider->gameObject().layer() == 0)
        << prop->name() << " stands on " << hit.collider->gameObject().name();
  }
}

// No prop in the way of a mission or the free ride: clear of the drift
// courses (with room for a car sliding off them), the start spots and
// signs, the pickups and the traffic lanes.
TEST_F(WorldTest, PropsKeepClearOfCoursesSpotsPickupsAndLanes) {
  const CityModel model(CityLayoutData(), TrackSpots());
  const PickupLayout pickups = LoadPickupLayout(false);
  ASSERT_FALSE(pickups.spots.empty());
  const auto* spawner = GameObject::Find("TrafficCarsContainer")->GetComponent<TrafficSpawner>();
  for (GameObject* prop : CityProps()) {
    const Vector3 p = prop->transform().position();
    const Vector2 at(p.x, p.z);
    for (const CityRoad& road : model.roads())
      if (road.course) {
        EXPECT_GT(PolylineDistance(at, road.path), road.width / 2 + 8) << prop->name();
      }
    for (const TrackSpotData& spot : TrackSpots()) {
      for (const TrackPose* pose : {&spot.respawn, &spot.spawnStart, &spot.ledSign})
        EXPECT_GT(Vector3::Distance(p, pose->position), 12) << prop->name() << " " << spot.name;
      if (spot.forceRespawn) {
        EXPECT_GT(Vector3::Distance(p, spot.forceRespawn->position), 12) << prop->name();
      }
      for (const Vector3& node : spot.nodes)
        EXPECT_GT(Vector3::Distance(p, node), 10) << prop->name() << " " << spot.name;
    }
    for (const PickupSpot& pickup : pickups.spots)
      EXPECT_GT(Vector2::Distance(at, pickup.at), 6) << prop->name() << " " << pickup.name;
    for (const TrafficLane& lane : spawner->lanes()) {
      std::vector<Vector2> path;
      for (const Vector3& q : lane.points) path.push_back({q.x, q.z});
      EXPECT_GT(PolylineDistance(at, path), 1.1f) << prop->name() << " on lane " << lane.name;
    }
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A city file that does not parse leaves the default layout, and a city
// built from it and no courses is open ground (grass) that a car can stand
// on.
TEST(WorldFallbackTest, ABrokenCityFileStillBuildsGroundToDriveOn) {
  CityLayout city;
  std::string error;
  EXPECT_FALSE(ParseCityLayout("{ broken", city, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(city.layerNames.empty());
  Engine engine;
  CityModel model(city, {});
  BuildCityTerrain(model);
  BuildCityRoads(model);
  BuildCityWater(model);
  BuildCityLandmarks(model);
  BuildCityBuildings(model);
  BuildCityScenery(model);
  engine.RunFrame(1.0f / 60);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 50, 0}, Vector3::down(), hit, 200));
  TerrainTexture texture(Terrain::activeTerrain());
  EXPECT_EQ(texture.GetTextureID(hit.point), 1);
}

}  // namespace
// The road meshes lay their picture across the road (u 0 on one edge, 1 on
// the other) and along it, so the markings follow the streets: the middle
// between a strip's edge vertices is on the road's centre line, where the
// street picture has its dashed line and the course picture its kerbs at
// the edges.
TEST_F(WorldTest, RoadTextureCoordinatesPutTheMarkingsAlongTheRoads) {
  const CityModel model(CityLayoutData(), TrackSpots());
  struct Check {
    const char* object;
    int subMesh;
    std::shared_ptr<Texture2D> picture;
    bool course;
  };
  for (const Check& c : {Check{"Streets", 2, SurfaceTextures::StreetRoad(), false},
                         Check{nullptr, 0, SurfaceTextures::CourseRoad(), true}}) {
    const CityRoad* course = nullptr;
    for (const CityRoad& road : model.roads())
      if (road.course && road.surface != kSurfaceDirt && !course) course = &road;
    ASSERT_NE(course, nullptr);
    GameObject* go = GameObject::Find(c.object ? c.object : course->name);
    ASSERT_NE(go, nullptr);
    const Renderer* renderer = go->GetComponent<Renderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_GT(renderer->materials.size(), static_cast<size_t>(c.subMesh));
    EXPECT_EQ(renderer->materials[static_cast<size_t>(c.subMesh)]->mainTexture, c.picture);
    const Mesh& mesh = *renderer->mesh();
    const SubMesh run = mesh.GetSubMesh(c.subMesh);
    ASSERT_GT(run.indexCount, 0u);
    const uint32_t first = mesh.triangles[run.indexStart];
    int pairs = 0;
    for (uint32_t v = first; v + 1 < mesh.vertices.size() && pairs < 400; ++v) {
      if (mesh.uv[v].x != 0 || mesh.uv[v + 1].x != 1) continue;
      ++pairs;
      const Vector3 mid = (mesh.vertices[v] + mesh.vertices[v + 1]) * 0.5f;
      float nearest = Mathf::Infinity, width = 0;
      for (const CityRoad& road : model.roads()) {
        if (road.course != c.course) continue;
        const float d = PolylineDistance({mid.x, mid.z}, road.path);
        if (d < nearest) nearest = d, width = road.width;
      }
      EXPECT_LT(nearest, 0.05f) << "u = 0.5 is off the centre line at " << mid.x << ", " << mid.z;
      const Vector3 across = mesh.vertices[v + 1] - mesh.vertices[v];
      EXPECT_NEAR(std::hypot(across.x, across.z), width, 0.05f);
    }
    EXPECT_GT(pairs, 10);
  }
  // The pictures themselves: a dash in the street's middle, a red kerb
  // block at the course's edge.
  const Texture2D& street = *SurfaceTextures::StreetRoad();
  const Color dash = street.GetPixel(street.width() / 2, 2);
  EXPECT_GT(dash.r + dash.g + dash.b, 2.0f);
  const Texture2D& kerbs = *SurfaceTextures::CourseRoad();
  EXPECT_GT(kerbs.GetPixel(1, 1).r, 0.6f);
  EXPECT_LT(kerbs.GetPixel(1, 1).g, 0.3f);
}

}  // namespace vantrel
