#include "platform/physics/vehicle/handling_probe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/mesh.h"

namespace vantrel {
namespace {

constexpr int kCarLayer = 8;
// The drags the game's car switches between: throttle on, throttle off.
constexpr float kDriveDrag = 0.05f;
constexpr float kCoastDrag = 0.2f;

float HeadingDeg(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

}  // namespace

HandlingProbe::HandlingProbe(HandlingCar car) : engine_(std::make_unique<Engine>()), spec_(car) {
  VehicleBehaviour::SetGlobalPreset(car.preset);
  // The road: two triangles 8 km square (rays against a box that large come
  // back centimetres off its surface).
  GameObject* ground = GameObject::Create("Ground");
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-4000, 0, -4000}, {-4000, 0, 4000}, {4000, 0, 4000}, {4000, 0, -4000}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  ground->AddComponent<MeshCollider>()->setSharedMesh(mesh);

  // The car as the game builds it: its body box, drag and controller.
  GameObject* go = GameObject::Create("Car");
  go->setLayer(kCarLayer);
  go->transform().setPosition({0, 0.8f, 0});
  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 0.25f, 0});
  box->setSize({1.8f, 0.8f, 4.2f});
  body_ = go->AddComponent<Rigidbody>();
  body_->setDrag(kCoastDrag);
  body_->setAngularDrag(0.5f);
  car_ = go->AddComponent<VehicleController>();
  car_->ApplyCar(car.carNumber);
  if (car.driftMode) {
    car_->setAntiRollFront(car_->antiRollFront() / 1.5f);
    car_->setAntiRollRear(car_->antiRollRear() / 1.5f);
    car_->setCounterSteeringAssist(true);
  }
  car_->onDriftStatus = [this](bool on) { drifting_ = on; };
  Run(1.5f);  // settle on the springs
}

HandlingProbe::~HandlingProbe() = default;

void HandlingProbe::Throttle(float gas) {
  car_->setGasInput(gas);
  car_->setBrakeInput(std::clamp(-gas, 0.0f, 1.0f));
  body_->setDrag(gas > 0 ? kDriveDrag : kCoastDrag);
}

void HandlingProbe::Steer(float steer) { car_->setSteerInput(steer); }

void HandlingProbe::Step() { engine_->RunFrame(kStep); }

void HandlingProbe::Run(float seconds) {
  const int steps = static_cast<int>(seconds / kStep + 0.5f);
  for (int i = 0; i < steps; ++i) Step();
}

void HandlingProbe::Reset(float kmh) {
  Throttle(0);
  Steer(0);
  body_->setPosition({0, 0.62f, 0});
  body_->setRotation(Quaternion::identity());
  body_->setAngularVelocity(Vector3::zero());
  body_->setVelocity(Vector3(0, 0, kmh / Units::KmhPerMs));
  car_->setMaxSpeedKmh(car_->nominalTopSpeedKmh());
  Step();
}

float HandlingProbe::SpeedKmh() const { return car_->speedKmh(); }

float HandlingProbe::RearSlideDeg() const {
  const Quaternion r = body_->rotation();
  const Vector3 axle = body_->position() + r * Vector3(0, 0, car_->tuning().rearAxleZ);
  const Vector3 v = body_->GetPointVelocity(axle);
  const float along = Vector3::Dot(v, r * Vector3::forward());
  const float across = Vector3::Dot(v, r * Vector3::right());
  if (std::fabs(along) + std::fabs(across) < 0.5f) return 0;
  return std::atan2(across, along) * Mathf::Rad2Deg;
}

float HandlingProbe::ZeroTo100() {
  Reset();
  Throttle(1);
  return RunUntil(30, [&] { return SpeedKmh() >= 100; });
}

float HandlingProbe::TopSpeed(float seconds) {
  Reset();
  Throttle(1);
  float best = 0;
  RunUntil(seconds, [&] {
    best = std::max(best, SpeedKmh());
    return false;
  });
  return best;
}

float HandlingProbe::BrakingDistance(float fromKmh) {
  Reset(fromKmh);
  Throttle(-1);
  const Vector3 start = body_->position();
  RunUntil(20, [&] { return car_->forwardSpeed() < 0.3f; });
  Throttle(0);
  return (body_->position() - start).magnitude();
}

SlideFigures HandlingProbe::HeldSlide(float entryKmh, float steer, bool throttle,
                                      float settleSeconds, float measureSeconds) {
  Reset(entryKmh);
  // The speed cap holds the speed the slide is measured at.
  car_->setMaxSpeedKmh(entryKmh);
  Throttle(1);
  Run(0.3f);
  // A flick starts a slide in a right-hand turn: a short turn to the left,
  // then full lock to the right with the throttle on, as a driver throws a
  // car into a drift; then the held inputs (steering > 0 is into the turn).
  Steer(-0.7f);
  Run(0.3f);
  Steer(1);
  RunUntil(1.5f, [&] { return drifting_; });
  Steer(steer);
  Throttle(throttle ? 1.0f : 0.0f);
  Run(settleSeconds);

  SlideFigures out;
  out.sliding = true;
  float travelled = 0, turned = 0, slip = 0, speed = 0;
  Vector3 last = body_->position();
  float lastHeading = HeadingDeg(body_->velocity());
  const int steps = static_cast<int>(measureSeconds / kStep + 0.5f);
  for (int i = 0; i < steps; ++i) {
    Step();
    out.sliding = out.sliding && drifting_;
    const Vector3 p = body_->position();
    travelled += Vector3(p.x - last.x, 0, p.z - last.z).magnitude();
    last = p;
    const float heading = HeadingDeg(body_->velocity());
    turned += Mathf::DeltaAngle(lastHeading, heading);
    lastHeading = heading;
    const float away = std::fabs(RearSlideDeg());
    slip += away;
    out.spunDeg = std::max(out.spunDeg, away);
    speed += SpeedKmh();
  }
  out.radius = std::fabs(turned) > 0.5f ? travelled / (std::fabs(turned) * Mathf::Deg2Rad) : 1e4f;
  out.slipDeg = slip / static_cast<float>(steps);
  out.speedKmh = speed / static_cast<float>(steps);
  return out;
}

}  // namespace vantrel
