#include "platform/physics/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain.h"
#include "platform/render/particles.h"
#include "platform/render/surface_textures.h"

namespace vantrel {
namespace {

constexpr float kRadToDeg = Mathf::Rad2Deg;
constexpr float kKmhPerMs = Units::KmhPerMs;
// The wheel spin is integrated in a few sub-steps per fixed step: a tire's
// grip is stiff against a light wheel, and sub-steps keep the spin smooth
// when the driver floors it or locks the brakes.
constexpr int kSpinSubsteps = 4;
// Spin offset (rad/s) for the numerical slope of the tire's forward force.
constexpr float kSpinProbe = 0.05f;
// The drive fades out between the nominal top speed and this multiple of it.
constexpr float kGearingEnd = 1.1f;
// The drive fades out over this share above the gear's rev limit.
constexpr float kRevBand = 0.15f;
// A contact moving slower than this over the ground (m/s) reports no slide:
// a car standing, or dropped onto its wheels, skids nowhere.
constexpr float kMinSlideSpeed = 2.5f;
// A braked car slower than this (m/s, rad/s) is held still.
constexpr float kHoldSpeed = 0.3f;
constexpr float kHoldSpin = 0.2f;

const char* const kWheelNames[VehicleController::kWheelCount] = {"WheelFL", "WheelFR", "WheelRL",
                                                                 "WheelRR"};
// Each puff takes its own shade between the smoke colour and its dark form
// (the colour at 35 %), so that a cloud of one colour still has depth.
void TintSmoke(ParticleEmitter& smoke, Color color) {
  smoke.startColor = color;
  smoke.startColorBlend = Color(Mathf::Clamp01(color.r * 0.35f), Mathf::Clamp01(color.g * 0.35f),
                                Mathf::Clamp01(color.b * 0.35f), 1);
}

// The puffs' soft round sprite, alpha blended.
std::shared_ptr<Material> SmokeMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>("TireSmoke", Material::Shader::Transparent);
    m->mainTexture = SurfaceTextures::SmokePuff();
    return m;
  }();
  return material;
}

constexpr float kSmokeRise = 0.3f;  // metres above the contact where smoke starts

const char* const kSmokeNames[VehicleController::kWheelCount] = {"SmokeFL", "SmokeFR", "SmokeRL",
                                                                 "SmokeRR"};

Transform* FindOrCreateChild(Transform& parent, const char* name) {
  if (Transform* found = parent.Find(name)) return found;
  return &GameObject::Create(name, &parent)->transform();
}

}  // namespace

// The preset is taken at construction, before any Awake, so that a sibling
// component may adjust the settings in its own Awake whatever the order.
VehicleController::VehicleController() {
  ApplyPreset(VehicleBehaviour::globalPreset());
  maxSpeedKmh_ = tuning_.nominalTopSpeedKmh;
}

VehicleController::~VehicleController() = default;

float VehicleController::speedKmh() const {
  Rigidbody* rb = body();
  return rb ? rb->velocity().magnitude() * kKmhPerMs : 0;
}

float VehicleController::forwardSpeed() const {
  Rigidbody* rb = body();
  if (!rb) return 0;
  return Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward());
}

// The body is looked up when first needed: it may be added after the
// controller.
Rigidbody* VehicleController::body() const {
  if (Rigidbody* rb = body_.get()) return rb;
  body_ = GetComponent<Rigidbody>();
  return body_.get();
}

// ---------------------------------------------------------------- tuning

void VehicleController::ApplyPreset(int preset) {
  const VehicleTuningSet& set = VehicleTuningSet::Get();
  const VehicleTuning* tuning = set.preset(preset);
  if (!tuning) {
    Debug::LogWarning("vehicle preset " + std::to_string(preset) +
                      " is not in the tuning; using preset " +
                      std::to_string(VehicleBehaviour::fallbackPreset()));
    tuning = set.preset(VehicleBehaviour::fallbackPreset());
  }
  preset_ = preset;
  ApplyTuning(tuning ? *tuning : VehicleTuningSet::BuiltInDrift());
}

void VehicleController::ApplyCar(int carNumber) {
  if (carNumber != 0 && !VehicleTuningSet::Get().car(carNumber)) {
    Debug::LogWarning("car " + std::to_string(carNumber) + " has no vehicle tuning; ignored");
    return;
  }
  carNumber_ = carNumber;
  ApplyPreset(preset_);
}

void VehicleController::ApplyTuning(const VehicleTuning& preset) {
  const float oldNominal = tuning_.nominalTopSpeedKmh;
  tuning_ = preset;
  if (const CarVariant* car = VehicleTuningSet::Get().car(carNumber_)) {
    tuning_.mass = car->mass;
    tuning_.engineForce = car->engineForce;
    tuning_.enginePowerKw = car->enginePowerKw;
    tuning_.nominalTopSpeedKmh = car->topSpeedKmh;
    tuning_.frontGrip *= car->gripScale;
    tuning_.rearGrip *= car->gripScale;
    tuning_.tire.longGrip *= car->gripScale;
  }
  terrainFriction = tuning_.terrainFriction;
  if (maxSpeedKmh_ == oldNominal) maxSpeedKmh_ = tuning_.nominalTopSpeedKmh;
  for (int i = 0; i < kWheelCount; ++i) {
    const bool rear = i >= kRearLeft;
    const bool right = i == kFrontRight || i == kRearRight;
    const float halfTrack = rear ? tuning_.rearHalfTrack : tuning_.frontHalfTrack;
    rig_[i].attach = {right ? halfTrack : -halfTrack, tuning_.attachHeight,
                      rear ? tuning_.rearAxleZ : tuning_.frontAxleZ};
    wheels_[i].isRear = rear;
    wheels_[i].isRight = right;
  }
  if (centreApplied_) ApplyMassAndCentre();
  for (auto& r : rig_)
    if (ParticleEmitter* smoke = r.smoke.get()) TintSmoke(*smoke, smokeColor_);
}

// The centre of mass sits below the colliders' centre, as a car's does; it
// is recomputed from the colliders first so that this can run again.
void VehicleController::ApplyMassAndCentre() {
  Rigidbody* rb = body();
  if (!rb) return;
  rb->setMass(tuning_.mass);
  rb->ResetCenterOfMass();
  rb->setCenterOfMass(rb->centerOfMass() + tuning_.centerOfMassOffset);
  centreApplied_ = true;
}

// ---------------------------------------------------------------- lifecycle

void VehicleController::Awake() { BuildRig(); }

void VehicleController::BuildRig() {
  Transform& car = transform();
  for (int i = 0; i < kWheelCount; ++i) {
    WheelRig& r = rig_[i];
    Transform* visual = FindOrCreateChild(car, kWheelNames[i]);
    visual->setLocalPosition(r.attach - Vector3::up() * tuning_.suspensionRestLength);
    r.visual = visual;
    Transform* smokeAt = FindOrCreateChild(car, kSmokeNames[i]);
    ParticleEmitter* smoke = smokeAt->gameObject().GetComponent<ParticleEmitter>();
    if (!smoke) {
      smoke = smokeAt->gameObject().AddComponent<ParticleEmitter>();
      smoke->emitting = false;
      smoke->rateOverTime = 30;
      // Puffs that start at the tire's size and billow to a car's width,
      // lingering long enough to be seen beside a sliding car.
      smoke->startLifetime = 2.0f;
      smoke->startSpeed = 0.8f;
      smoke->startSize = 1.1f;
      smoke->endSize = 4.0f;
      smoke->endColor = Color(1, 1, 1, 0);
      smoke->angle = 40;
      smoke->maxParticles = 120;
      smoke->material = SmokeMaterial();
      // Puffs rise: the emitter's +Z points up.
      smokeAt->setLocalRotation(Quaternion::Euler(-90, 0, 0));
    }
    TintSmoke(*smoke, smokeColor_);
    r.smoke = smoke;
  }
  Transform* exhaustAt = FindOrCreateChild(car, "Exhaust");
  exhaustAt->setLocalPosition(tuning_.exhaustPosition);
  ParticleEmitter* flame = exhaustAt->gameObject().GetComponent<ParticleEmitter>();
  if (!flame) {
    flame = exhaustAt->gameObject().AddComponent<ParticleEmitter>();
    flame->emitting = false;
    flame->additive = true;
    flame->rateOverTime = 60;
    flame->startLifetime = 0.15f;
    flame->startSpeed = 3;
    flame->startSize = 0.25f;
    flame->endSize = 0.05f;
    flame->startColor = Color(1, 0.55f, 0.1f, 1);
    flame->endColor = Color(1, 1, 1, 0);
    flame->angle = 10;
    flame->maxParticles = 30;
    exhaustAt->setLocalRotation(Quaternion::Euler(0, 180, 0));  // out of the back
  }
  exhaust_ = flame;
  if (tireModel_ != 0) SetTireModel(tireModel_);
}

void VehicleController::OnEnable() {
  if (stepListener_ != 0) return;
  if (PhysicsWorld* world = PhysicsWorld::Current())
    stepListener_ = world->AddStepListener([this] { ApplySpeedCap(); });
}

void VehicleController::OnDisable() {
  if (stepListener_ == 0) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveStepListener(stepListener_);
  stepListener_ = 0;
}

void VehicleController::Start() {
  if (!centreApplied_) ApplyMassAndCentre();
}

// ---------------------------------------------------------------- settings

void VehicleController::SetTireSmokeColor(Color color) {
  smokeColor_ = color;
  for (auto& r : rig_)
    if (ParticleEmitter* smoke = r.smoke.get()) TintSmoke(*smoke, color);
}

void VehicleController::SetTireModel(int tireNumber) {
  tireModel_ = tireNumber;
  const std::string name = "tire/Tire" + std::to_string(tireNumber);
  if (!Resources::HasPrefab(name)) return;
  for (int i = 0; i < kWheelCount; ++i) {
    Transform* visual = rig_[i].visual.get();
    if (!visual) continue;
    if (Transform* old = visual->Find("Tire")) {
      old->gameObject().setName("Tire (replaced)");
      Object::Destroy(&old->gameObject());
    }
    GameObject* model =
        Resources::Instantiate(name, visual->position(), visual->rotation(), visual);
    if (!model) continue;
    model->setName("Tire");
    model->transform().setLocalPosition(Vector3::zero());
    // Right-hand wheels show the same model turned round, rim outwards.
    model->transform().setLocalRotation(wheels_[i].isRight ? Quaternion::Euler(0, 180, 0)
                                                           : Quaternion::identity());
  }
}

// ---------------------------------------------------------------- physics step

VehicleController::Drive VehicleController::ResolveDrive() const {
  Drive d;
  if (gas_ < 0) {
    // One pedal for both: it brakes a car still rolling forward and drives
    // backwards once the car has come (nearly) to rest.
    if (forwardSpeed() > tuning_.reverseSwitchSpeed) {
      d.brake = std::max(brake_, -gas_);
    } else {
      d.throttle = gas_;
    }
  } else {
    d.throttle = gas_;
    d.brake = brake_;
  }
  return d;
}

// Drive force of the whole rear axle at the tread speed `surfaceSpeed`: the
// full force at low speed, then what the engine's power gives at that tread
// speed (so spinning tires take power, not force, from it), fading out just
// past the nominal top speed, where the gearing runs out, and backwards past
// the reverse top speed.
float VehicleController::DriveForceAt(float throttle, float surfaceSpeed, float groundSpeed) const {
  if (throttle == 0) return 0;
  if (throttle < 0) {
    const float top = tuning_.reverseTopSpeedKmh / kKmhPerMs;
    const float x = -surfaceSpeed / std::max(top, 0.1f);
    const float curve = x <= 0 ? 1 : std::max(0.0f, 1 - x * x);
    return throttle * tuning_.reverseForce * curve;
  }
  const float top = std::max(tuning_.nominalTopSpeedKmh / kKmhPerMs, 0.1f);
  const float tread = std::max(surfaceSpeed, 0.0f);
  float force = tuning_.engineForce;
  if (tuning_.enginePowerKw > 0 && tread > 1)
    force = std::min(force, tuning_.enginePowerKw * 1000 / tread);
  const float fade = Mathf::Clamp01((kGearingEnd * top - tread) / ((kGearingEnd - 1) * top));
  // The gear in use runs out of revs a little above the speed the car rolls
  // at, so spinning tires spin only so far: their grip to the side never
  // vanishes altogether, and a slide on the throttle stays a slide.
  const float revLimit = std::max(tuning_.launchTreadSpeed,
                                  std::max(groundSpeed, 0.0f) * (1 + tuning_.driveSlipLimit));
  const float revs = Mathf::Clamp01((revLimit * (1 + kRevBand) - tread) / (revLimit * kRevBand));
  return throttle * force * fade * revs;
}

void VehicleController::UpdateSteering(float dt, const Vector3& fwd, const Vector3& right) {
  Rigidbody* rb = body();
  const float kmh = rb->velocity().magnitude() * kKmhPerMs;
  const float reduction =
      Mathf::Lerp(1, tuning_.highSpeedSteerFactor,
                  Mathf::Clamp01(kmh / std::max(tuning_.steerReductionSpeedKmh, 1.0f)));
  float target = steer_ * tuning_.maxSteerAngleDeg * reduction;
  const float slide = AxleSlideDeg(tuning_.rearAxleZ, fwd, right);
  if (tuning_.counterSteeringAssist && forwardSpeed() > tuning_.counterSteerMinSpeed) {
    const float span = std::max(tuning_.driftBlendFullDeg - tuning_.driftBlendStartDeg, 0.1f);
    const float blend = Mathf::Clamp01((std::fabs(slide) - tuning_.driftBlendStartDeg) / span);
    if (blend > 0) {
      // In a slide the front wheels follow where the front axle goes, and
      // the driver's steering asks for a sideways push of the front tires
      // on top: towards the inside of the slide (the side the nose points
      // to) when steering into it, outwards when counter-steering.
      const float inside = slide > 0 ? -1.0f : 1.0f;  // the steering sign of the inside
      const float into = steer_ * inside;             // > 0: steering into the slide
      // Past the guard angle the spring stiffens, so that even full lock
      // into the slide does not spin the car; the damping takes the swing
      // out of the angle.
      // Off the throttle the spring pulls towards straight: the slide closes.
      const float neutral = gas_ > 0 ? tuning_.driftNeutralAngleDeg : 0.0f;
      const float angle = std::fabs(slide);
      const float opening = dt > 0 ? (angle - std::fabs(lastSlide_)) / dt : 0;
      const float ask = Mathf::Clamp(
          into * tuning_.driftSteerAuthorityDeg + tuning_.driftAngleStiffness * (neutral - angle) -
              tuning_.driftGuardStiffness * std::max(0.0f, angle - tuning_.driftGuardAngleDeg) -
              tuning_.driftAngleDamping * opening,
          -tuning_.driftFrontSlipLimitDeg, tuning_.driftFrontSlipLimitDeg);
      const float frontCourse = AxleSlideDeg(tuning_.frontAxleZ, fwd, right);
      const float drift = frontCourse + inside * ask;
      target = Mathf::Lerp(target, drift, blend);
    }
    // Catching a slide may take more lock than the driver gets.
    const float lock = std::max(tuning_.maxSteerAngleDeg, tuning_.driftLockDeg);
    target = Mathf::Clamp(target, -lock, lock);
  }
  steerAngle_ = Mathf::MoveTowards(steerAngle_, target, tuning_.steerRateDegPerSec * dt);
  lastSlide_ = slide;
}

// The angle (degrees) between the car's nose and where the point of the
// axle `axleZ` (body frame) is moving, positive when it moves to the right.
float VehicleController::AxleSlideDeg(float axleZ, const Vector3& fwd, const Vector3& right) const {
  Rigidbody* rb = body();
  const Vector3 axle = rb->position() + rb->rotation() * Vector3(0, tuning_.attachHeight, axleZ);
  const Vector3 v = rb->GetPointVelocity(axle);
  const float along = Vector3::Dot(v, fwd);
  const float across = Vector3::Dot(v, right);
  if (std::fabs(along) + std::fabs(across) < 0.1f) return 0;
  return std::atan2(across, along) * kRadToDeg;
}

void VehicleController::SenseGround(int index, const Vector3& position,
                                    const Quaternion& rotation) {
  Rigidbody* rb = body();
  WheelRig& r = rig_[index];
  WheelState& w = wheels_[index];
  const Vector3 up = rotation * Vector3::up();
  const Vector3 origin = position + rotation * r.attach;
  const float rest = tuning_.suspensionRestLength;
  const float reach = rest + tuning_.wheelRadius;
  w.steerAngleDeg = w.isRear ? 0 : steerAngle_;
  w.terrainLayer = -1;
  w.friction = 1;

  RaycastHit hit;
  if (!Physics::Raycast(origin, -up, hit, reach, wheelLayerMask, false, rb)) {
    w.grounded = false;
    w.contactPoint = origin - up * reach;
    w.normal = up;
    w.compression = 0;
    w.load = 0;
    w.sidewaysSkid = 0;
    w.forwardSlip = 0;
    r.suspensionLength = rest;
    r.ground = nullptr;
    return;
  }
  w.grounded = true;
  w.contactPoint = hit.point;
  w.normal = hit.normal;
  r.suspensionLength = Mathf::Clamp(hit.distance - tuning_.wheelRadius, 0.0f, rest);
  w.compression = rest - r.suspensionLength;

  r.ground = hit.rigidbody;
  Vector3 velocity = rb->GetPointVelocity(origin);
  if (hit.rigidbody) velocity -= hit.rigidbody->GetPointVelocity(hit.point);
  const float compressing = -Vector3::Dot(velocity, up);
  w.load = std::max(0.0f, tuning_.springRate * w.compression + tuning_.damperRate * compressing);

  if (terrainLayerAt && dynamic_cast<HeightFieldCollider*>(hit.collider)) {
    w.terrainLayer = terrainLayerAt(hit.point);
    if (w.terrainLayer >= 0 && w.terrainLayer < static_cast<int>(terrainFriction.size()))
      w.friction = terrainFriction[w.terrainLayer];
  }
}

// An anti-roll bar moves load from the less compressed wheel of an axle to
// the more compressed one; a wheel in the air counts as fully extended.
void VehicleController::ApplyAntiRoll(int left, int right, float stiffness) {
  WheelState& l = wheels_[left];
  WheelState& r = wheels_[right];
  const float transfer = (l.compression - r.compression) * stiffness;
  if (l.grounded) l.load = std::max(0.0f, l.load + transfer);
  if (r.grounded) r.load = std::max(0.0f, r.load - transfer);
}

// The contact frame, slip speeds and tire parameters of one wheel for this
// step, and the torque its brakes (and rolling resistance) put on its spin.
VehicleController::Contact VehicleController::PrepareContact(int index, const Drive& drive,
                                                             const Quaternion& rotation) {
  Rigidbody* rb = body();
  WheelState& w = wheels_[index];
  Contact c;
  const float radius = std::max(tuning_.wheelRadius, 0.05f);
  float brakeForce = drive.brake * tuning_.brakeForce *
                     (w.isRear ? 1 - tuning_.brakeFrontShare : tuning_.brakeFrontShare) / 2;
  if (w.isRear) brakeForce += handbrake_ * tuning_.handbrakeForce / 2;
  if (w.isRear && drive.throttle == 0) brakeForce += tuning_.engineBrakeForce / 2;
  brakeForce += tuning_.rollingResistance * w.load;
  c.brakeTorque = brakeForce * radius;
  if (!w.grounded) return c;

  const Vector3 heading =
      rotation * (Quaternion::Euler(0, w.steerAngleDeg, 0) * Vector3::forward());
  c.along = Vector3::ProjectOnPlane(heading, w.normal).normalized();
  c.across = Vector3::Cross(w.normal, c.along);
  c.ground = rig_[index].ground.get();
  Vector3 velocity = rb->GetPointVelocity(w.contactPoint);
  if (c.ground) velocity -= c.ground->GetPointVelocity(w.contactPoint);
  c.input.longSpeed = Vector3::Dot(velocity, c.along);
  c.input.latSpeed = Vector3::Dot(velocity, c.across);
  c.input.load = w.load;
  c.input.friction = w.friction;
  w.sidewaysSkid = std::hypot(c.input.longSpeed, c.input.latSpeed) < kMinSlideSpeed
                       ? 0
                       : c.input.latSpeed / std::max(std::fabs(c.input.longSpeed), 1.0f);

  c.params = tuning_.tire;
  c.params.latGrip = w.isRear ? tuning_.rearGrip : tuning_.frontGrip;
  if (w.isRear) c.params.latGrip *= Mathf::Lerp(1, tuning_.handbrakeRearGrip, handbrake_);
  c.params.referenceLoad = tuning_.mass * 9.81f / 4;
  return c;
}

// Integrates the spin shared by `count` wheels (one front wheel, or the rear
// axle, whose locked differential turns both rear wheels alike) and pushes
// the body with their tire forces.
void VehicleController::RunSpinGroup(const int* indices, int count, const Drive& drive, float dt,
                                     float totalLoad) {
  Rigidbody* rb = body();
  const float radius = std::max(tuning_.wheelRadius, 0.05f);
  const float inertia = std::max(tuning_.wheelInertia, 0.01f) * static_cast<float>(count);
  const bool driven = wheels_[indices[0]].isRear;
  const Quaternion rotation = rb->rotation();
  Contact contacts[2];
  float brakeTorque = 0;
  for (int k = 0; k < count; ++k) {
    contacts[k] = PrepareContact(indices[k], drive, rotation);
    brakeTorque += contacts[k].brakeTorque;
  }
  float spin = rig_[indices[0]].spin;
  float sumLong[2] = {0, 0}, sumLat[2] = {0, 0};
  TireForce last[2];
  auto tireAt = [&](int k, float wheelSpin) {
    if (!wheels_[indices[k]].grounded) return TireForce{};
    TireInput in = contacts[k].input;
    in.surfaceSpeed = wheelSpin * radius;
    return ComputeTireForce(contacts[k].params, in);
  };

  // How fast the ground passes under the group's tires, along them.
  float groundSpeed = 0;
  int touching = 0;
  for (int k = 0; k < count; ++k) {
    if (!wheels_[indices[k]].grounded) continue;
    groundSpeed += contacts[k].input.longSpeed;
    ++touching;
  }
  groundSpeed = touching > 0 ? groundSpeed / static_cast<float>(touching) : spin * radius;
  const float h = dt / kSpinSubsteps;
  for (int step = 0; step < kSpinSubsteps; ++step) {
    float pull = 0, slope = 0;
    for (int k = 0; k < count; ++k) {
      const float now = tireAt(k, spin).longitudinal;
      const float probe = tireAt(k, spin + kSpinProbe).longitudinal;
      pull += now;
      slope += std::max(0.0f, (probe - now) / kSpinProbe);
    }
    // Linearly implicit step: the tire's pull-back grows with the spin, so
    // it is taken at the end of the sub-step where it rises. The brakes act
    // like friction on the spin: they stop it, never reverse it, and hold a
    // stopped wheel until the other torques overcome them.
    const float engine =
        driven ? DriveForceAt(drive.throttle, spin * radius, groundSpeed) * radius : 0;
    const float torque = engine - pull * radius;
    const float gain = h / inertia / (1 + h * radius * slope / inertia);
    if (spin != 0) {
      const float next = spin + gain * (torque - std::copysign(brakeTorque, spin));
      spin = (next > 0) == (spin > 0) ? next : 0;
    } else if (std::fabs(torque) > brakeTorque) {
      spin = gain * (torque - std::copysign(brakeTorque, torque));
    }
    for (int k = 0; k < count; ++k) {
      last[k] = tireAt(k, spin);
      sumLong[k] += last[k].longitudinal;
      sumLat[k] += last[k].lateral;
    }
  }

  for (int k = 0; k < count; ++k) {
    const int index = indices[k];
    WheelState& w = wheels_[index];
    rig_[index].spin = spin;
    w.rpm = spin * 60 / (2 * Mathf::PI);
    if (!w.grounded) continue;
    const Contact& c = contacts[k];
    float longForce = sumLong[k] / kSpinSubsteps;
    float latForce = sumLat[k] / kSpinSubsteps;
    // No force may do more in one step than stop the sliding it opposes: at
    // walking pace the slip curves are steeper than a 0.02 s step can
    // follow, and the car would shake instead of standing still. A turning
    // wheel needs no such limit on its drive, its spin takes up the slack.
    const float share = totalLoad > 0 ? tuning_.mass * w.load / totalLoad : 0;
    const float latLimit = std::fabs(c.input.latSpeed) * share / dt;
    latForce = Mathf::Clamp(latForce, -latLimit, latLimit);
    if (spin == 0) {
      const float longLimit = std::fabs(c.input.longSpeed) * share / dt;
      longForce = Mathf::Clamp(longForce, -longLimit, longLimit);
    }
    if (holding_) latForce = longForce = 0;  // HoldStill does their work
    w.forwardSlip = last[k].slipRatio;
    const Vector3 force = c.along * longForce + c.across * latForce + w.normal * w.load;
    rb->AddForceAtPosition(force, w.contactPoint);
    // What the wheel pushes on a movable body it stands on, that body feels.
    if (c.ground) c.ground->AddForceAtPosition(-force, w.contactPoint);
  }
}

void VehicleController::FixedUpdate() {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic()) {
    // A body held still (or missing) slides nowhere, and says so.
    for (WheelState& w : wheels_) w.sidewaysSkid = 0;
    if (onDriftStatus) onDriftStatus(false);
    return;
  }
  const float dt = Time::deltaTime();
  if (!(dt > 0)) return;

  const Vector3 position = rb->position();
  const Quaternion rotation = rb->rotation();
  const Vector3 fwd = rotation * Vector3::forward();
  const Vector3 right = rotation * Vector3::right();

  UpdateSteering(dt, fwd, right);
  for (int i = 0; i < kWheelCount; ++i) SenseGround(i, position, rotation);
  ApplyAntiRoll(kFrontLeft, kFrontRight, tuning_.antiRollFront);
  ApplyAntiRoll(kRearLeft, kRearRight, tuning_.antiRollRear);
  float totalLoad = 0;
  for (const WheelState& w : wheels_) totalLoad += w.grounded ? w.load : 0;

  const Drive drive = ResolveDrive();
  holding_ = ShouldHold(drive);
  const int front[2] = {kFrontLeft, kFrontRight};
  const int rear[2] = {kRearLeft, kRearRight};
  RunSpinGroup(&front[0], 1, drive, dt, totalLoad);
  RunSpinGroup(&front[1], 1, drive, dt, totalLoad);
  RunSpinGroup(rear, 2, drive, dt, totalLoad);
  if (holding_) HoldStill(dt);

  if (onDriftStatus) onDriftStatus(std::fabs(rearRightSkid()) > driftSkidThreshold());
}

// A braked car that has (nearly) stopped stands still, on a slope too: the
// slip curves cannot hold a car at rest, only slow it, and a car left to
// them creeps down a hill a few centimetres a second.
bool VehicleController::ShouldHold(const Drive& drive) const {
  if (drive.throttle != 0 || (drive.brake <= 0 && handbrake_ <= 0)) return false;
  int grounded = 0;
  for (const WheelState& w : wheels_) grounded += w.grounded;
  if (grounded < 3) return false;
  Rigidbody* rb = body();
  const Vector3 v = rb->velocity();
  return v.magnitude() < kHoldSpeed && rb->angularVelocity().magnitude() < kHoldSpin;
}

// Pushes the body, along the ground, with what stops it this step and
// holds it against gravity, within the grip of the tires on the ground.
void VehicleController::HoldStill(float dt) {
  Rigidbody* rb = body();
  Vector3 normal = Vector3::zero();
  float grip = 0;
  for (const WheelState& w : wheels_) {
    if (!w.grounded) continue;
    normal += w.normal;
    grip += w.load * w.friction;
  }
  normal = normal.normalized();
  const float mass = rb->mass();
  const Vector3 slide = Vector3::ProjectOnPlane(rb->velocity(), normal);
  const Vector3 pull = Vector3::ProjectOnPlane(Physics::gravity(), normal);
  Vector3 force = -(slide / dt + pull) * mass;
  const float limit = grip * tuning_.tire.longGrip;
  if (force.magnitude() > limit) force = force.normalized() * limit;
  rb->AddForce(force);
  // And no turning on the spot.
  const Vector3 spin = rb->angularVelocity();
  rb->setAngularVelocity(spin - Vector3::Project(spin, normal));
}

void VehicleController::ApplySpeedCap() {
  Rigidbody* rb = body();
  if (!rb || rb->isKinematic() || !isActiveAndEnabled()) return;
  const Vector3 v = rb->velocity();
  const float kmh = v.magnitude() * kKmhPerMs;
  if (kmh > maxSpeedKmh_ && kmh > 0) rb->setVelocity(v * (maxSpeedKmh_ / kmh));
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
  if (collision.contactCount() == 0) return;
  if (collision.relativeVelocity.magnitude() < tuning_.minCollisionForce) return;
  if (AudioSource* audio = GetComponent<AudioSource>()) {
    if (!crashClip_) crashClip_ = Resources::Load<AudioClip>("Sounds/Crash");
    if (!crashClip_) crashClip_ = std::make_shared<AudioClip>(AudioClip{"Sounds/Crash", 1.0f});
    audio->PlayOneShot(crashClip_);
  }
  if (onCrash) onCrash();
}

// ---------------------------------------------------------------- effects

void VehicleController::Update() { UpdateEffects(); }

Vector3 VehicleController::DrawnPoint(Vector3 physicsPoint) const {
  Rigidbody* rb = body();
  if (!rb) return physicsPoint;
  const Vector3 local = Quaternion::Inverse(rb->rotation()) * (physicsPoint - rb->position());
  return transform().position() + transform().rotation() * local;
}

void VehicleController::UpdateEffects() {
  const float dt = Time::deltaTime();
  for (int i = 0; i < kWheelCount; ++i) {
    WheelRig& r = rig_[i];
    const WheelState& w = wheels_[i];
    r.spinAngle = Mathf::Repeat(r.spinAngle + r.spin * kRadToDeg * dt, 360);
    if (Transform* visual = r.visual.get()) {
      visual->setLocalPosition(r.attach - Vector3::up() * r.suspensionLength);
      visual->setLocalRotation(Quaternion::Euler(r.spinAngle, w.steerAngleDeg, 0));
    }
    if (ParticleEmitter* smoke = r.smoke.get()) {
      smoke->emitting = w.grounded && (std::fabs(w.sidewaysSkid) > tuning_.smokeSkid ||
                                       std::fabs(w.forwardSlip) > tuning_.smokeSlip);
      // The contact is where the physics has the wheel; the smoke goes
      // where the car is drawn, which may be blended between steps.
      // The puffs start at the hub's height, clear of the road surface.
      if (w.grounded)
        smoke->transform().setPosition(DrawnPoint(w.contactPoint) + Vector3(0, kSmokeRise, 0));
    }
  }
  if (ParticleEmitter* flame = exhaust_.get())
    flame->emitting = tuning_.exhaustFlames && gas_ > 0.5f && forwardSpeed() > 1;
}

}  // namespace vantrel
