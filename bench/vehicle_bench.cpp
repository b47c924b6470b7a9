// One frame of one fixed step with the player's car driving on flat ground:
// the controller's four wheel rays, tire forces and spin, the speed cap, the
// Bullet step of the body and the effects update. The car drives round in a
// held drift, so the measure includes the sliding case; it is put back on
// the straight every 1000 steps so that it never leaves the ground.
// Goal: 50 microseconds or less per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/mesh.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

void BM_VehicleFixedStepOnFlatGround(benchmark::State& state) {
  VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
  Engine engine;
  GameObject* ground = GameObject::Create("Ground");
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  ground->AddComponent<MeshCollider>()->setSharedMesh(mesh);

  GameObject* go = GameObject::Create("Car");
  go->setLayer(8);
  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 0.25f, 0});
  box->setSize({1.8f, 0.8f, 4.2f});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->setDrag(0.05f);
  rb->setAngularDrag(0.5f);
  auto* car = go->AddComponent<VehicleController>();
  auto restart = [&] {
    rb->setPosition({0, 0.7f, 0});
    rb->setRotation(Quaternion::identity());
    rb->setVelocity({0, 0, 15});
    rb->setAngularVelocity(Vector3::zero());
  };
  restart();
  car->setGasInput(1);
  car->setSteerInput(0.7f);
  for (int i = 0; i < 50; ++i) engine.RunFrame(0.02f);

  int steps = 0;
  for (auto _ : state) {
    if (++steps % 1000 == 0) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    engine.RunFrame(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
  VehicleBehaviour::SetGlobalPreset(GameVehicle::kCustomPreset);
}
BENCHMARK(BM_VehicleFixedStepOnFlatGround)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
