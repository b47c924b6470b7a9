/*
 * Keeps a list of live emitters and steps each one's particles on the CPU. Update() passes the
 * frame time to Simulate(), which ages, moves and drops particles before it emits, so new ones
 * start at age 0 and unmoved. Emit() can also be called directly; both ways end in Spawn(), and
 * Refresh() derives size and colour from age for new and old particles alike.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace vantrel {

namespace {
std::vector<ParticleEmitter*>& Emitters() {
  static std::vector<ParticleEmitter*> emitters;
  return emitters;
}
constexpr float kGravity = 9.81f;
}  // namespace

ParticleEmitter::ParticleEmitter() { Emitters().push_back(this); }
ParticleEmitter::~ParticleEmitter() { std::erase(Emitters(), this); }
const std::vector<ParticleEmitter*>& ParticleEmitter::all() { return Emitters(); }

void ParticleEmitter::Stop(bool clear) {
  emitting = false;
  if (clear) Clear();
}

void ParticleEmitter::Clear() {
  particles_.clear();
  pending_ = 0;
}

void ParticleEmitter::Emit(int count) {
  const int room = std::max(0, maxParticles - particleCount());
  for (int i = 0, n = std::min(count, room); i < n; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  // A direction within `spread` degrees of +Z, uniform over that cap of the
  // unit sphere: the cosine of the polar angle is uniform.
  const float spread = shape == Shape::Sphere ? 180.0f : std::clamp(angle, 0.0f, 180.0f);
  const float cosPolar =
      Mathf::LerpUnclamped(1.0f, std::cos(spread * Mathf::Deg2Rad), Random::value());
  const float sinPolar = std::sqrt(std::max(0.0f, 1 - cosPolar * cosPolar));
  const float azimuth = Random::Range(0.0f, 2 * Mathf::PI);
  const Vector3 dir(sinPolar * std::cos(azimuth), sinPolar * std::sin(azimuth), cosPolar);

  Vector3 offset;
  // A sphere takes one further draw, a cone two, and a zero radius none; changing that shifts
  // later results of a seeded run.
  if (radius > 0) {
    if (shape == Shape::Sphere) {
      offset = dir * (radius * std::cbrt(Random::value()));  // uniform in the ball
    } else {
      const float r = radius * std::sqrt(Random::value());  // uniform in the disc
      const float a = Random::Range(0.0f, 2 * Mathf::PI);
      offset = {r * std::cos(a), r * std::sin(a), 0};
    }
  }

  Particle p;
  if (simulationSpace == SimulationSpace::World) {
    const Quaternion rot = transform().rotation();
    p.position = transform().position() + rot * offset;
    p.velocity = rot * dir * startSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * startSpeed;
  }
  // Kept above zero because Refresh() divides by it.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.startSize = startSize;
  p.startColor = startColor;
  if (startColorBlend) {
    // Counting starts at 1, since 0 would hash to 0; the low 16 bits become a fraction from 0 to
    // 1.
    uint32_t h = ++spawned_ * 2654435761u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    p.startColor =
        Color::Lerp(startColor, *startColorBlend, static_cast<float>(h & 0xffffu) / 65535.0f);
  }
  Refresh(p);
  particles_.push_back(p);
}

void ParticleEmitter::Refresh(Particle& p) const {
  // At age 0.5 of 2 seconds t is 0.25, so a size going from 1 to 3 is 1.5.
  const float t = Mathf::Clamp01(p.age / p.lifetime);
  p.size = endSize ? Mathf::LerpUnclamped(p.startSize, *endSize, t) : p.startSize;
  p.color = p.startColor * Color::Lerp(Color::white(), endColor, t);
}

void ParticleEmitter::Simulate(float dt) {
  const Vector3 here = transform().position();
  // The first call has no earlier position, so it counts no distance.
  const float moved = hasLastPosition_ ? Vector3::Distance(here, lastPosition_) : 0.0f;
  lastPosition_ = here;
  hasLastPosition_ = true;
  if (!(dt > 0)) return;

  Vector3 gravity(0, -kGravity * gravityModifier, 0);
  // Local velocities are in the emitter's axes, so world down is turned into them.
  if (simulationSpace == SimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    if (p.age >= p.lifetime) return true;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    Refresh(p);
    return false;
  });

  if (!emitting) return;
  // Fractions carry over: 10 per second at 0.016 s owes 0.16 a step, so the seventh step reaches
  // 1.12, spawns 1 and keeps 0.12.
  pending_ += std::max(0.0f, rateOverTime) * dt + std::max(0.0f, rateOverDistance) * moved;
  const float whole = std::floor(pending_);
  pending_ -= whole;
  // A full emitter drops what it owes instead of bursting once room frees up.
  Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
}

void ParticleEmitter::Update() { Simulate(Time::deltaTime()); }

}  // namespace vantrel
