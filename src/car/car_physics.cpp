#include "car/car_physics.h"

#include <algorithm>
#include <cmath>

#include "car/car_info_in_game.h"
#include "car/drift_manager.h"
#include "car/terrain_texture.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/render.h"
#include "state/config.h"
#include "state/language_manager.h"
#include "state/utils.h"

namespace vantrel {

// ---------------------------------------------------------------- GameEvent

uint64_t GameEvent::Subscribe(std::function<void()> fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void GameEvent::Unsubscribe(uint64_t id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool GameEvent::HasSubscribers() const { return !listeners_.empty(); }

void GameEvent::Raise() {
  auto copy = listeners_;  // a listener may unsubscribe itself
  for (auto& [id, fn] : copy)
    if (fn) fn();
}

// ---------------------------------------------------------------- commands

void CarPhysics::InputMotor(float force) {
  if (VehicleController* vc = vehicleController.get()) {
    vc->setGasInput(force);
    vc->setBrakeInput(Mathf::Clamp01(-force));
  }
}

void CarPhysics::InputSteer(float force) {
  if (VehicleController* vc = vehicleController.get())
    vc->setSteerInput(std::clamp(force, -1.0f, 1.0f));
}

void CarPhysics::InputBreak(float force) {
  if (VehicleController* vc = vehicleController.get()) vc->setHandbrakeInput(force);
}

void CarPhysics::AddInertie(bool yes) {
  if (Rigidbody* body = thisRigidbody.get()) body->setDrag(yes ? 0.2f : 0.05f);
}

void CarPhysics::ResetPhysics() {
  // A launch or a retry places the car for a new run.
  ReleaseDrifts();
  if (Rigidbody* body = thisRigidbody.get()) {
    body->setDrag(0.05f);
    body->setAngularDrag(0.5f);
    body->setUseGravity(true);
  }
}

float CarPhysics::GetMaxspeed() const {
  const VehicleController* vc = vehicleController.get();
  return vc ? vc->maxSpeedKmh() : 0.0f;
}

void CarPhysics::SetMaxspeed(float kmh) {
  if (VehicleController* vc = vehicleController.get()) vc->setMaxSpeedKmh(kmh);
}

float CarPhysics::GetRealMaxspeed() const {
  const VehicleController* vc = vehicleController.get();
  return vc ? vc->nominalTopSpeedKmh() : 0.0f;
}

void CarPhysics::SetRealMaxspeed(float kmh) {
  if (VehicleController* vc = vehicleController.get()) vc->setNominalTopSpeedKmh(kmh);
}

// ---------------------------------------------------------------- creation

std::function<DriftManager*()> CarPhysics::driftPanelFinder;

DriftManager* CarPhysics::driftPanel() {
  // Asked again while there is none, so that the link holds whichever of the
  // car and the panel a scene makes first, and after a panel is remade.
  if (!driftManager && driftPanelFinder) driftManager = driftPanelFinder();
  return driftManager.get();
}

void CarPhysics::Awake() {
  driftPanel();
  myTerrainTexture = std::make_shared<TerrainTexture>(Terrain::activeTerrain());
  thisRigidbody = GetComponent<Rigidbody>();
  vehicleController = GetComponent<VehicleController>();
  thisTransform = &transform();
  if (VehicleController* vc = vehicleController.get()) {
    if (Config::MODE_DRIFT) {
      vc->setAntiRollFront(vc->antiRollFront() / 1.5f);
      vc->setAntiRollRear(vc->antiRollRear() / 1.5f);
      vc->setCounterSteeringAssist(true);
    } else {
      vc->setExhaustFlames(false);
    }
    vc->onDriftStatus = [this](bool sliding) { UpdateDriftStatus(sliding); };
    vc->onCrash = [this] { NewCarDamage(); };
    std::weak_ptr<TerrainTexture> sampler = myTerrainTexture;
    vc->terrainLayerAt = [sampler](Vector3 p) {
      auto s = sampler.lock();
      return s ? s->GetTextureID(p) : 0;
    };
  }
  speedDelayDrift = maxspeedDelayDrift;
}

void CarPhysics::Start() {
  if (VehicleController* vc = vehicleController.get()) {
    vc->SetTireSmokeColor(Config::COLORSMOKE);
    vc->SetTireModel(Config::TIRE);
  }
  SetMainTexture();
}

void CarPhysics::SetMainTexture() {
  CarInfoInGame* info = GetComponent<CarInfoInGame>();
  if (!info) return;
  Renderer* body = info->BodyRenderer.get();
  std::shared_ptr<Material> material;
  if (body && info->matIndex >= 0 && info->matIndex < static_cast<int>(body->materials.size()))
    material = body->materials[static_cast<size_t>(info->matIndex)];
  if (!material) return;
  // A picture that does not decode keeps the stock paint.
  if (std::shared_ptr<Texture2D> painted = CarInfoInGame::LoadPainting(info->ID))
    material->mainTexture = painted;
  material->SetCubemap("_Cube", Resources::Load<Cubemap>("renderer/cuberenderer" +
                                                         std::to_string(Config::RENDERER)));
}

// ---------------------------------------------------------------- per step and frame

void CarPhysics::FixedUpdate() {
  if (Rigidbody* body = thisRigidbody.get()) {
    currentVel = body->velocity();
    currentVelAngle = body->angularVelocity();
  }
}

void CarPhysics::Update() {
  const float dt = Time::deltaTime();
  if (Rigidbody* body = thisRigidbody.get()) {
    Speed = Vector3::Dot(body->velocity(), transform().forward());
    if (Speed > Config::MaxSpeed && Config::MissionStep == 0) Config::MaxSpeed = Speed;
    Speed01 = Mathf::Clamp01(std::fabs(Speed) / 30.0f);
    // After the water failure the car sinks slowly.
    if (!body->useGravity()) body->AddForce(Vector3::down(), ForceMode::Acceleration);
  }
  StepDrift(dt);
  if (waitDriftFailed > 0) waitDriftFailed -= dt;
  StepWrongWay(dt);
}

void CarPhysics::StepDrift(float dt) {
  if (!isDrifting) return;
  if (driftsSuspended()) {
    AbandonDrift();
    return;
  }
  speedDelayDrift += dt * accspeedDelayDrift * static_cast<float>(sensDrift);
  speedDelayDrift =
      std::clamp(speedDelayDrift, -0.48f * maxspeedDelayDrift, 1.1f * maxspeedDelayDrift);
  delayDrift += speedDelayDrift * dt * 45.0f;
  if (DriftManager* dm = driftPanel()) dm->UpdateWheel(delayDrift);
  isDriftScoring = false;
  if (delayDrift <= 0) {
    delayDrift = 0;
    DriftEnd(true);
    return;
  }
  if (delayDrift < 1) return;
  isDriftScoring = true;
  if (delayDrift >= 1.2f) {
    delayDrift = 1.2f;
    speedDelayDrift = 0;
  }
  if (isWrongWay) return;
  driftPoint += dt * static_cast<float>(driftFactor) * 100.0f;
  if (DriftManager* dm = driftPanel()) dm->UpdatePoint(driftPoint);
  // The multiplier rises at most one step per frame.
  int next = driftFactor;
  if (driftFactor == 0) {
    next = 1;
  } else if (driftFactor == 1 && driftPoint > 200) {
    next = 2;
  } else if (driftFactor == 2 && driftPoint > 1200) {
    next = 3;
  } else if (driftFactor == 3 && driftPoint > 3200) {
    next = 4;
  }
  if (next != driftFactor) {
    driftFactor = next;
    if (DriftManager* dm = driftPanel()) dm->UpdateFactor(driftFactor);
  }
}

void CarPhysics::StepWrongWay(float dt) {
  if (Config::MissionStep != 2 || !(timeWrongWay > 0 || isWrongWay)) return;
  timeWrongWay -= dt;
  if (timeWrongWay <= 0 && !isWrongWay) {
    isWrongWay = true;
    if (DriftManager* dm = driftPanel()) dm->UpdateWrongWay(true);
  }
  if (timeWrongWay < -3) {
    // Put back on course: facing the track node, a little above the road.
    transform().LookAt(currentNode);
    transform().setPosition(transform().position() + Vector3::up());
    timeWrongWay = 0;
    isWrongWay = false;
    if (DriftManager* dm = driftPanel()) dm->UpdateWrongWay(false);
  }
}

// ---------------------------------------------------------------- drift reports

void CarPhysics::ShowWheelGroup(bool visible) {
  if (DriftManager* dm = driftPanel())
    if (GameObject* group = dm->canvasWheelAll.get()) group->SetActive(visible);
}

bool CarPhysics::driftsSuspended() const {
  return driftsHeld_ || Config::Step == Config::stepFinFailed;
}

void CarPhysics::HoldDrifts() {
  driftsHeld_ = true;
  AbandonDrift();
}

void CarPhysics::ReleaseDrifts() { driftsHeld_ = false; }

void CarPhysics::UpdateDriftStatus(bool isdrift) {
  if (driftsSuspended()) {
    // A sunk car or a decided mission earns nothing: a running drift is
    // dropped unpaid and no new one starts.
    AbandonDrift();
    return;
  }
  if (isdrift) {
    if (!isDrifting && waitDriftFailed <= 0) {
      isDrifting = true;
      ShowWheelGroup(true);
    }
    sensDrift = 1;
  } else {
    sensDrift = -1;
  }
}

void CarPhysics::DriftEnd(bool isOK) {
  DriftManager* dm = driftPanel();
  if (dm) dm->UpdatePointEnd(isOK);
  if (isOK) {
    const int points = Mathf::RoundToInt(driftPoint);
    driftPointTotal += points;
    if (GetDriftPointFunc.HasSubscribers()) {
      GetDriftPointFunc.Raise();
    } else if (dm) {
      dm->UpdatePointFreeFlight(points);
    }
  } else {
    waitDriftFailed = 1;
  }
  driftPoint = 0;
  if (dm) dm->UpdatePoint(0);
  driftFactor = 0;
  if (dm) dm->UpdateFactor(0);
  speedDelayDrift = maxspeedDelayDrift;
  ShowWheelGroup(false);
  isDrifting = false;
}

void CarPhysics::AbandonDrift() {
  if (!isDrifting) return;
  driftPoint = 0;
  driftFactor = 0;
  delayDrift = 0;
  speedDelayDrift = maxspeedDelayDrift;
  if (DriftManager* dm = driftPanel()) {
    dm->UpdatePoint(0);
    dm->UpdateFactor(0);
  }
  ShowWheelGroup(false);
  isDrifting = false;
}

void CarPhysics::NewCarDamage() {
  if (GetCarDamageFunc.HasSubscribers()) GetCarDamageFunc.Raise();
}

void CarPhysics::UpdateCarDamage(float p) {
  CarDamage = p;
  if (DriftManager* dm = driftPanel())
    if (Image* fill = dm->imgDamageFill.get()) fill->fillAmount = p;
}

void CarPhysics::UpdateWrongWay(bool iswrongway, Vector3 node) {
  DriftManager* dm = driftPanel();
  if (!isWrongWay && iswrongway && timeWrongWay <= 0) {
    currentNode = node;
    timeWrongWay = 1.5f;
  } else if (!iswrongway) {
    if (timeWrongWay > 0) {
      timeWrongWay = 0;
      isWrongWay = false;
      if (dm) dm->UpdateWrongWay(false);
    } else if (isWrongWay) {
      isWrongWay = false;
      if (dm) dm->UpdateWrongWay(false);
    }
  }
}

void CarPhysics::StartRace() {
  UpdateWrongWay(false, Vector3::zero());
  AbandonDrift();
  if (DriftManager* dm = driftPanel()) dm->StartRace();
  driftPointTotal = 0;
}

void CarPhysics::StopRace() {
  UpdateWrongWay(false, Vector3::zero());
  AbandonDrift();
  if (DriftManager* dm = driftPanel()) dm->StopRace();
  driftPointTotal = 0;
}

// ---------------------------------------------------------------- contacts and water

namespace {

// A freed traffic car or prop leaves as though it had met something far
// heavier, with a little bounce so that it moves off faster than the car
// that hit it; the two pass through each other for as long as it takes them
// to come apart, so that the body the car just sent flying never drags it.
constexpr float kKnockBounce = 0.3f;
constexpr float kKnockSeconds = 0.5f;

// The other body's velocity change away from the car: the closing speed
// along the contact normal, with the bounce.
Vector3 KnockAwayVelocity(const Collision& collision) {
  Vector3 normal;  // from the other body towards the car
  for (const ContactPoint& cp : collision.contacts) normal += cp.normal;
  if (normal.sqrMagnitude() < 1e-8f) normal = collision.relativeVelocity;
  if (normal.sqrMagnitude() < 1e-8f) return Vector3::zero();
  normal = normal.normalized();
  const float closing = Vector3::Dot(collision.relativeVelocity, normal);
  if (closing <= 0) return Vector3::zero();
  return normal * (-closing * (1 + kKnockBounce));
}

}  // namespace

void CarPhysics::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  const bool prop = other->CompareTag("RigidKine");
  if (prop || other->CompareTag("TrafficCar")) {
    // The hit frees the other body and does not slow the car: the step that
    // found the contact met a kinematic body and took the car's speed, so
    // the speed of the step before comes back.
    Rigidbody* body = thisRigidbody.get();
    if (Rigidbody* otherBody = collision.rigidbody) {
      otherBody->setIsKinematic(false);
      otherBody->AddForce(KnockAwayVelocity(collision), ForceMode::VelocityChange);
      if (body) body->IgnoreCollisionsWith(*otherBody, kKnockSeconds);
    }
    if (body) {
      body->setVelocity(currentVel);
      body->setAngularVelocity(currentVelAngle);
    }
  }
  if (waitDriftFailed <= 0 && !prop && !other->CompareTag("DriftOK")) DriftEnd(false);
}

void CarPhysics::FailedWater() {
  if (Rigidbody* body = thisRigidbody.get()) {
    body->setUseGravity(false);
    body->setDrag(5);
    body->setAngularDrag(0.8f);
    const float s1 = static_cast<float>(Utils::nbRandomSens());
    const float s2 = static_cast<float>(Utils::nbRandomSens());
    body->AddRelativeTorque(Vector3(30000, s1 * 20000, s2 * 20000), ForceMode::Impulse);
  }
  if (Resources::HasPrefab("fx/Splash"))
    Resources::Instantiate("fx/Splash", transform().position(), Quaternion::identity());
  Config::failedExplication = LanguageManager::mLanguage == LanguageManager::Chinese
                                  ? "别掉进水里!"
                                  : "Don't fall in the water !";
  if (lostMission) lostMission();
}

}  // namespace vantrel
