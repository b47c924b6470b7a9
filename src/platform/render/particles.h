// Particle emitters (tire smoke, water spray, exhaust) simulated on the CPU
// in Update, on scaled time, so that a paused game freezes its smoke and
// headless tests can count particles. The back end draws each particle as a
// camera-facing sprite of `size` metres in its `color` (the material's
// texture, or a soft round spot), lit by the scene unless it is additive,
// which glows.
//
// Every random draw goes through Random, so a seeded run replays exactly.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/material.h"

namespace vantrel {

struct Particle {
  Vector3 position;  // world space, or the emitter's space when simulated locally
  Vector3 velocity;  // metres per second, in the same space
  float age = 0;     // seconds lived
  float lifetime = 1;
  float size = 1;  // current size, metres
  Color color;     // current colour
  float startSize = 1;
  Color startColor;
};

class ParticleEmitter : public Component {
 public:
  ParticleEmitter();
  ~ParticleEmitter() override;

  enum class Shape {
    Cone,    // within `angle` degrees of the emitter's +Z, from a disc of `radius`
    Sphere,  // any direction, from a ball of `radius`
  };
  enum class SimulationSpace { World, Local };

  // Continuous emission on or off; existing particles live on either way.
  bool emitting = true;
  float rateOverTime = 10;     // particles per second
  float rateOverDistance = 0;  // particles per metre the emitter moves
  float startLifetime = 1;     // seconds
  float startSpeed = 5;        // metres per second
  float startSize = 1;         // metres
  // Size at the end of a particle's life, reached linearly; unset keeps the
  // start size.
  std::optional<float> endSize;
  // The colour of new particles (the tire smoke colour).
  Color startColor = Color::white();
  // When set, each new particle's start colour lies at its own fraction
  // (0..1) of the way from startColor to this one. The fractions come from
  // the emitter's own hash sequence, not from Random, so that a blend
  // leaves every other draw of a seeded run where it was.
  std::optional<Color> startColorBlend;
  // Tint reached linearly at the end of life, multiplied with the start
  // colour: (1, 1, 1, 0) fades out whatever the start colour.
  Color endColor = Color::white();
  float gravityModifier = 0;  // times 9.81 m/s^2 downwards
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 1000;
  Shape shape = Shape::Cone;
  float angle = 25;  // cone half-angle, degrees
  float radius = 0;  // emission disc or ball radius, metres
  // Drawn added to what is behind (glow) instead of alpha blended (smoke).
  bool additive = false;
  // The particles' texture and shader; null draws a soft round spot.
  std::shared_ptr<Material> material;

  void Play() { emitting = true; }
  // Stops emitting, and with `clear` removes the live particles too.
  void Stop(bool clear = false);
  // Spawns up to `count` particles now, as many as maxParticles leaves room
  // for, whether or not the emitter is emitting.
  void Emit(int count);
  void Clear();

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Advances by `dt` seconds: ages, moves and removes particles, then emits
  // by rate. Update calls it with the scaled frame time; nothing happens at
  // dt <= 0 except noting where the emitter now is, so that a move while
  // paused does not spawn a trail afterwards.
  void Simulate(float dt);

  void Update() override;

  // Every live emitter in creation order, enabled or not.
  static const std::vector<ParticleEmitter*>& all();

 private:
  void Spawn();
  void Refresh(Particle& p) const;

  std::vector<Particle> particles_;
  float pending_ = 0;     // fractional particles owed by the rates
  uint32_t spawned_ = 0;  // particles made so far: the blend sequence's position
  Vector3 lastPosition_;
  bool hasLastPosition_ = false;
};

}  // namespace vantrel
