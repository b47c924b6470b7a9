// The suspect's car of the free-ride pursuits, "ai/SuspectCar": a civilian
// saloon (no light bar, no livery) on four wheel colliders, driven by
// SimpleCarPhysic. Whatever drives it sets the car's gasInput, steerInput
// and brakeInput.
//
// Tuned so that at full throttle it runs at about 27 m/s on a flat street:
// quick enough to get away from a police car that is slow to react, slow
// enough to be caught. The engine torque of SimpleCarPhysic is all the
// drive there is, so the top speed comes from the body's drag; the wheels
// are big and their tires grip well enough along their heading that the
// torque never spins them past their grip, which a wheel, once spinning,
// would not find again.
// The centre of mass sits low, so that full lock at speed slides the car
// instead of rolling it.
#include <memory>
#include <string>

#include "ai/simple_car_physic.h"
#include "ai/simple_car_wheel.h"
#include "content/content.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/wheel_collider.h"
#include "platform/render/render.h"

namespace vantrel {

namespace {

constexpr float kMass = 1700;
constexpr float kDrag = 0.155f;
constexpr float kWheelRadius = 0.4f;
constexpr float kLongGrip = 1.4f;
constexpr float kTravel = 0.2f;
constexpr float kSpring = 50000;
constexpr float kDamper = 4000;
constexpr float kTrackHalf = 0.8f;
constexpr float kAxleZ = 1.35f;
// The paint: a dark red saloon, nothing like the police liveries.
constexpr Color kPaint{0.45f, 0.08f, 0.10f, 1};

std::shared_ptr<Mesh> BodyMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    auto m = std::make_shared<Mesh>();
    Meshes::Append(*m, *Meshes::Box({1.8f, 0.6f, 4.3f}, kPaint), {0, 0.15f, 0});
    Meshes::Append(*m, *Meshes::Box({1.6f, 0.5f, 2.2f}, kPaint * 0.9f), {0, 0.7f, -0.25f});
    // Windows: a darker band round the cabin.
    Meshes::Append(*m, *Meshes::Box({1.62f, 0.3f, 2.0f}, Color(0.12f, 0.15f, 0.2f, 1)),
                   {0, 0.75f, -0.25f});
    // Headlamps, always on the front.
    Meshes::Append(*m, *Meshes::Box({0.35f, 0.12f, 0.05f}, Color(0.95f, 0.95f, 0.85f, 1)),
                   {-0.6f, 0.25f, 2.16f});
    Meshes::Append(*m, *Meshes::Box({0.35f, 0.12f, 0.05f}, Color(0.95f, 0.95f, 0.85f, 1)),
                   {0.6f, 0.25f, 2.16f});
    m->RecalculateBounds();
    m->name = "SuspectCar";
    return m;
  }();
  return mesh;
}

std::shared_ptr<Mesh> WheelMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    return Meshes::Merge(
        {
            {Meshes::Cylinder(kWheelRadius, 0.24f, 16, Color(0.06f, 0.06f, 0.07f, 1)),
             Matrix4x4::TRS(Vector3::zero(), axle, Vector3::one())},
            {Meshes::Cylinder(0.2f, 0.26f, 10, Color(0.55f, 0.56f, 0.6f, 1)),
             Matrix4x4::TRS(Vector3::zero(), axle, Vector3::one())},
            // A spoke, so that the wheel is seen to turn.
            {Meshes::Box({0.27f, 0.05f, 0.38f}, Color(0.3f, 0.3f, 0.32f, 1)),
             Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3::one())},
        },
        "SuspectWheel");
  }();
  return mesh;
}

GameObject* AddChild(GameObject* parent, const std::string& name, Vector3 at) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  go->transform().setLocalPosition(at);
  return go;
}

WheelCollider* AddWheel(GameObject* car, SimpleCarPhysic* physic, const std::string& name,
                        Vector3 at) {
  auto* collider = AddChild(car, name, at)->AddComponent<WheelCollider>();
  collider->setRadius(kWheelRadius);
  collider->setSuspensionDistance(kTravel);
  collider->setSpringRate(kSpring);
  collider->setDamperRate(kDamper);
  collider->tire.longGrip = kLongGrip;
  // Above walking pace one piece of spin a step is enough for a fleeing
  // car, at a quarter of the tire work.
  collider->ConfigureVehicleSubsteps(5, 4, 1);
  // The drawn wheel stands where the spring holds the car at rest.
  const float rest = kMass * 9.81f / 4 / kSpring;
  GameObject* model = AddChild(car, name + "Model", at - Vector3(0, kTravel - rest, 0));
  model->AddComponent<MeshFilter>()->mesh = WheelMesh();
  model->AddComponent<MeshRenderer>();
  auto* wheel = model->AddComponent<SimpleCarWheel>();
  wheel->CorrespondingCollider = collider;
  wheel->mySimpleCar = physic;
  return collider;
}

GameObject* AddBrakeLamp(GameObject* car, const std::string& name, float x) {
  GameObject* lamp = AddChild(car, name, {x, 0.3f, -2.16f});
  lamp->AddComponent<MeshFilter>()->mesh =
      Meshes::Box({0.4f, 0.14f, 0.05f}, Color(1.0f, 0.08f, 0.05f, 1));
  lamp->AddComponent<MeshRenderer>();
  return lamp;
}

GameObject* MakeSuspectCar() {
  GameObject* go = GameObject::Create("SuspectCar");
  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 0.3f, 0});
  box->setSize({1.8f, 0.9f, 4.3f});
  // Like the player's car, it slides along walls instead of sticking.
  box->setFriction(0.1f);
  box->setFrictionCombine(MaterialCombine::Minimum);
  auto* body = go->AddComponent<Rigidbody>();
  body->setMass(kMass);
  body->setDrag(kDrag);
  body->setAngularDrag(0.5f);
  body->setInterpolation(RigidbodyInterpolation::Interpolate);
  go->AddComponent<MeshFilter>()->mesh = BodyMesh();
  go->AddComponent<MeshRenderer>();
  auto* sound = go->AddComponent<AudioSource>();
  sound->clip = Resources::Load<AudioClip>("Sounds/Engine");
  sound->loop = true;
  sound->volume = 0.6f;
  sound->minDistance = 8;
  sound->linearRolloff = true;

  GameObject* com = AddChild(go, "CoM", {0, -0.25f, 0});
  std::vector<Ref<GameObject>> lamps{AddBrakeLamp(go, "BrakeLightL", -0.6f),
                                     AddBrakeLamp(go, "BrakeLightR", 0.6f)};
  // Its Awake and OnEnable run when the prefab is built, with the lamps,
  // the marker and the wheels filled in.
  auto* physic = go->AddComponent<SimpleCarPhysic>();
  physic->brakeLigths = lamps;
  physic->CoM = &com->transform();
  physic->FrontWheels = {AddWheel(go, physic, "WheelFL", {-kTrackHalf, 0, kAxleZ}),
                         AddWheel(go, physic, "WheelFR", {kTrackHalf, 0, kAxleZ})};
  physic->BackWheels = {AddWheel(go, physic, "WheelRL", {-kTrackHalf, 0, -kAxleZ}),
                        AddWheel(go, physic, "WheelRR", {kTrackHalf, 0, -kAxleZ})};
  return go;
}

}  // namespace

void RegisterSuspectCar() { Resources::RegisterPrefab("ai/SuspectCar", MakeSuspectCar); }

}  // namespace vantrel
