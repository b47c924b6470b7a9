// Each mission's content as the track's authoring leaves it: the course
// nodes placed from the data and run through the course authoring once, so
// that the links and the facing are exactly what the game reads at run time.
#include "content/mission_prefabs.h"

#include <memory>
#include <string>

#include "car/track_main.h"
#include "car/track_node.h"
#include "car/track_path.h"
#include "car/track_tuto.h"
#include "content/track_data.h"
#include "content/world_layout.h"
#include "missions/track_links.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/render/render.h"
#include "platform/services/led_sign.h"

namespace vantrel {

namespace {

constexpr const char* kFinishSound = "Sounds/Finish";

GameObject* Child(const std::string& name, Transform& parent, const TrackPose& pose) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().setPosition(pose.position);
  go->transform().setRotation(pose.rotation());
  return go;
}

void AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->setMaterial(std::move(material));
}

// How far inside the road's edge the gate posts stand.
constexpr float kPostInset = 0.5f;

// The course: one node per data point, then the authoring pass that names,
// links and turns them. Each node carries a pair of posts, one either side
// of the road, so that the driver sees the gates.
Transform* BuildCourse(const TrackSpotData& spot, Transform& root) {
  // The posts stand just inside the edges of the paved course, leaving its
  // whole width to a sliding car.
  float postOffset = 6;
  for (const CityCourse& course : CityLayoutData().courses)
    if (course.spot == spot.id) postOffset = course.width / 2 - kPostInset;
  GameObject* pathObject = GameObject::Create("TrackPath", &root);
  auto* path = pathObject->AddComponent<TrackPath>();
  for (const Vector3& position : spot.nodes) {
    GameObject* node = GameObject::Create("node", &pathObject->transform());
    node->transform().setPosition(position);
  }
  path->Author();
  auto postMaterial = std::make_shared<Material>("TrackPost", Material::Shader::Unlit);
  postMaterial->color = path->pathColor;
  auto post = Meshes::Cylinder(0.15f, 1.2f, 8);
  for (Transform* node : pathObject->transform().children()) {
    for (float side : {-1.0f, 1.0f}) {
      GameObject* marker = GameObject::Create(side < 0 ? "PostLeft" : "PostRight", node);
      marker->transform().setLocalPosition(Vector3(side * postOffset, 0.6f, 0));
      // Upright whatever the slope of the node.
      marker->transform().setRotation(Quaternion::identity());
      AddMesh(marker, post, postMaterial);
    }
  }
  return &pathObject->transform();
}

// The sign brings its own board and posts.
LedSign* BuildLedSign(const TrackSpotData& spot, Transform& root) {
  return Child("LedSign", root, spot.ledSign)->AddComponent<LedSign>();
}

// The wreck's smoke: switched off until the car is wrecked.
GameObject* BuildCrashedSmokes(Transform& root) {
  GameObject* go = GameObject::Create("CrashedSmokes", &root);
  go->transform().setRotation(Quaternion::Euler(-90, 0, 0));  // the cone points up
  auto* smoke = go->AddComponent<ParticleEmitter>();
  smoke->rateOverTime = 12;
  smoke->startLifetime = 3;
  smoke->startSpeed = 1.5f;
  smoke->startSize = 1.2f;
  smoke->endSize = 4.0f;
  smoke->startColor = Color(0.2f, 0.2f, 0.2f, 0.8f);
  smoke->endColor = Color(1, 1, 1, 0);
  smoke->gravityModifier = -0.05f;
  smoke->angle = 15;
  smoke->radius = 0.6f;
  go->SetActive(false);
  return go;
}

// The tutorial: two boards over the start, a throttle arrow and a drift
// arrow, in transparent materials of their own that the overlay fades in.
TrackTuto* BuildTutorial(const TrackSpotData& spot, Transform& root) {
  GameObject* go = Child("TrackTuto", root, spot.spawnStart);
  auto* tuto = go->AddComponent<TrackTuto>();
  struct Board {
    const char* name;
    Vector3 offset;
    Color color;
  };
  const Board boards[] = {
      {"TutoThrottle", Vector3(-2.5f, 3.0f, 14), Color(0.2f, 0.8f, 0.3f, 0)},
      {"TutoDrift", Vector3(2.5f, 3.0f, 14), Color(1, 0.55f, 0.1f, 0)},
  };
  for (const Board& b : boards) {
    GameObject* board = GameObject::Create(b.name, &go->transform());
    board->transform().setLocalPosition(b.offset);
    auto material = std::make_shared<Material>(b.name, Material::Shader::Transparent);
    material->color = b.color;  // hidden until the fade starts
    AddMesh(board, Meshes::Box(Vector3(4, 2, 0.1f)), material);
    tuto->allR.push_back(board->GetComponent<MeshRenderer>());
  }
  LinkTrackTutorial(*tuto);
  return tuto;
}

std::shared_ptr<AudioClip> FinishClip() {
  if (auto clip = Resources::Load<AudioClip>(kFinishSound)) return clip;
  return std::make_shared<AudioClip>(AudioClip{kFinishSound, 1.5f});
}

}  // namespace

GameObject* BuildMissionContent(const TrackSpotData& spot) {
  GameObject* root = GameObject::Create("M" + std::to_string(spot.id) + "-prefab");
  Transform& t = root->transform();
  auto* track = root->AddComponent<TrackMain>();
  LinkTrackToMission(*track);
  root->AddComponent<AudioSource>()->clip = FinishClip();
  track->trackPath = BuildCourse(spot, t);
  track->LedSign = BuildLedSign(spot, t);
  track->CrashedSmokes = BuildCrashedSmokes(t);
  if (spot.forceRespawn)
    track->ForceRespawn = &Child("ForceRespawn", t, *spot.forceRespawn)->transform();
  BuildTutorial(spot, t);
  return root;
}

void RegisterMissionPrefabs() {
  for (const TrackSpotData& spot : TrackSpots()) {
    const int id = spot.id;
    Resources::RegisterPrefab("mission/M" + std::to_string(id) + "-prefab", [id]() -> GameObject* {
      const TrackSpotData* data = FindTrackSpot(id);
      return data ? BuildMissionContent(*data) : nullptr;
    });
  }
}

}  // namespace vantrel
