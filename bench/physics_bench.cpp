// One fixed physics step of a small scene: a static ground and 20 dynamic
// boxes, falling and then resting on the ground and on each other (they are
// dropped again every 150 steps, so that the measure mixes both states).
// Goal: 100 microseconds or less per step, and at most 1.5 times its twin
// written directly on Bullet (physics_bullet_bench).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace vantrel {
namespace {

void Drop(const std::vector<Rigidbody*>& boxes) {
  for (size_t i = 0; i < boxes.size(); ++i) {
    const float x = static_cast<float>(i % 5) * 1.5f - 3;
    const float z = static_cast<float>(i / 5 % 2) * 1.5f;
    const float y = 1 + static_cast<float>(i / 10) * 1.2f + 0.1f * static_cast<float>(i % 3);
    boxes[i]->transform().setPosition({x, y, z});
    boxes[i]->transform().setRotation(Quaternion::Euler(0, static_cast<float>(i) * 17, 0));
    boxes[i]->setVelocity(Vector3::zero());
    boxes[i]->setAngularVelocity(Vector3::zero());
  }
}

void BM_PhysicsStepGroundAndTwentyBoxes(benchmark::State& state) {
  Engine engine;
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({50, 1, 50});
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 20; ++i) {
    GameObject* go = GameObject::Create("Box" + std::to_string(i));
    go->AddComponent<BoxCollider>();
    boxes.push_back(go->AddComponent<Rigidbody>());
  }
  Drop(boxes);
  PhysicsWorld& world = engine.service<PhysicsWorld>();
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 150 == 0) {
      state.PauseTiming();
      Drop(boxes);
      state.ResumeTiming();
    }
    world.Step(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepGroundAndTwentyBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
