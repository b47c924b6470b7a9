#include "content/city_props.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ai/add_gravity.h"
#include "ai/add_rigidbody.h"
#include "ai/begin_kine.h"
#include "content/world_parts.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"

namespace vantrel {

namespace {

// How much larger than the solid shape the trigger shell is, each side.
constexpr float kShellMargin = 0.3f;

struct BoxPart {
  Vector3 size, centre;
  Color color;
};

struct PropKind {
  const char* name;
  float mass;                   // kg
  bool kinematic;               // stands kinematic (BeginKine); else no body (AddRigidbody)
  std::vector<BoxPart> solid;   // colliders, drawn too
  std::vector<BoxPart> extras;  // drawn only
};

const Color kOrange{1.0f, 0.45f, 0.05f, 1};
const Color kWhite{0.95f, 0.95f, 0.95f, 1};
const Color kRed{0.85f, 0.1f, 0.08f, 1};
const Color kWood{0.55f, 0.38f, 0.2f, 1};

const std::vector<PropKind>& Kinds() {
  static const std::vector<PropKind> kinds = {
      // Tall roadworks cones and stacked crates: a car's body sits half a
      // metre off the road, and a prop lower than its bumper would be met
      // by the underside and pressed into the road instead of knocked on.
      {"cone",
       5,
       true,
       {{{0.36f, 1.0f, 0.36f}, {0, 0.5f, 0}, kOrange}},
       {{{0.55f, 0.05f, 0.55f}, {0, 0.025f, 0}, kOrange * 0.7f},
        {{0.38f, 0.12f, 0.38f}, {0, 0.55f, 0}, kWhite},
        {{0.38f, 0.12f, 0.38f}, {0, 0.8f, 0}, kWhite}}},
      {"barrier",
       20,
       true,
       {{{2.0f, 0.3f, 0.12f}, {0, 0.85f, 0}, kRed}},
       {{{0.08f, 0.7f, 0.5f}, {-0.9f, 0.35f, 0}, kWhite},
        {{0.08f, 0.7f, 0.5f}, {0.9f, 0.35f, 0}, kWhite},
        {{0.5f, 0.31f, 0.13f}, {0, 0.85f, 0}, kWhite}}},
      {"stall",
       60,
       true,
       {{{2.4f, 0.9f, 1.2f}, {0, 0.45f, 0}, kWood}, {{2.7f, 0.1f, 1.6f}, {0, 2.3f, 0}, kRed}},
       {{{2.2f, 0.2f, 1.0f}, {0, 1.0f, 0}, Color(0.3f, 0.65f, 0.2f, 1)},
        {{0.08f, 1.4f, 0.08f}, {-1.15f, 1.6f, 0.55f}, kWood},
        {{0.08f, 1.4f, 0.08f}, {1.15f, 1.6f, 0.55f}, kWood},
        {{0.08f, 1.4f, 0.08f}, {-1.15f, 1.6f, -0.55f}, kWood},
        {{0.08f, 1.4f, 0.08f}, {1.15f, 1.6f, -0.55f}, kWood},
        {{2.72f, 0.11f, 0.5f}, {0, 2.3f, 0}, kWhite}}},
      {"bin",
       15,
       false,
       {{{0.6f, 1.0f, 0.6f}, {0, 0.5f, 0}, Color(0.15f, 0.4f, 0.2f, 1)}},
       {{{0.66f, 0.08f, 0.66f}, {0, 1.04f, 0}, Color(0.1f, 0.25f, 0.12f, 1)}}},
      {"crate",
       25,
       false,
       {{{0.7f, 1.2f, 0.7f}, {0, 0.6f, 0}, kWood}},
       {{{0.72f, 0.06f, 0.72f}, {0, 0.6f, 0}, kWood * 0.7f},
        {{0.72f, 0.06f, 0.72f}, {0, 0.3f, 0}, kWood * 0.8f},
        {{0.72f, 0.06f, 0.72f}, {0, 0.9f, 0}, kWood * 0.8f}}},
  };
  return kinds;
}

const PropKind* FindKind(const std::string& name) {
  for (const PropKind& kind : Kinds())
    if (name == kind.name) return &kind;
  return nullptr;
}

// One mesh per kind, shared by every prop of it.
std::shared_ptr<Mesh> KindMesh(const PropKind& kind) {
  auto mesh = std::make_shared<Mesh>();
  for (const std::vector<BoxPart>* parts : {&kind.solid, &kind.extras})
    for (const BoxPart& part : *parts)
      Meshes::Append(*mesh, *Meshes::Box(part.size, part.color), part.centre);
  mesh->RecalculateBounds();
  mesh->name = std::string("Prop_") + kind.name;
  return mesh;
}

}  // namespace

Vector2 PropHalfSize(const std::string& name) {
  const PropKind* kind = FindKind(name);
  if (!kind) return Vector2(0, 0);
  Vector2 half(0, 0);
  for (const BoxPart& part : kind->solid) {
    half.x = std::max(half.x, std::abs(part.centre.x) + part.size.x / 2);
    half.y = std::max(half.y, std::abs(part.centre.z) + part.size.z / 2);
  }
  return half;
}

GameObject* MakeCityProp(const std::string& name, const std::string& objectName, Vector3 at,
                         float yaw, int layer, Transform* parent) {
  const PropKind* kind = FindKind(name);
  if (!kind) return nullptr;
  static std::vector<std::pair<const PropKind*, std::shared_ptr<Mesh>>> meshes;
  std::shared_ptr<Mesh> mesh;
  for (const auto& [k, m] : meshes)
    if (k == kind) mesh = m;
  if (!mesh) {
    mesh = KindMesh(*kind);
    meshes.emplace_back(kind, mesh);
  }

  GameObject* go = GameObject::Create(objectName, parent);
  go->setTag(kPropTag);
  go->setLayer(layer);
  go->transform().setPosition(at);
  go->transform().setRotation(Quaternion::Euler(0, yaw, 0));
  Bounds shell(kind->solid.front().centre, kind->solid.front().size);
  for (const BoxPart& part : kind->solid) {
    auto* box = go->AddComponent<BoxCollider>();
    box->setCenter(part.centre);
    box->setSize(part.size);
    shell.Encapsulate(Bounds(part.centre, part.size));
  }
  ShowCityMesh(*go, mesh, "");
  if (kind->kinematic) {
    auto* body = go->AddComponent<Rigidbody>();
    body->setMass(kind->mass);
    body->setIsKinematic(true);
    go->AddComponent<BeginKine>();
  } else {
    // The body comes when the car enters this shell, a step or two before
    // it reaches the solid shape.
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setCenter(shell.center);
    trigger->setSize(shell.size + Vector3::one() * (2 * kShellMargin));
    go->AddComponent<AddRigidbody>()->Masse = kind->mass;
  }
  go->AddComponent<AddGravity>();
  return go;
}

}  // namespace vantrel
