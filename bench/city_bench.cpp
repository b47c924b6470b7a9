// One frame of the game scene's world: the whole city (terrain, roads,
// bridges, buildings, scenery, water) with the traffic running and the
// player's car driving through downtown at full throttle.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "content/world.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "state/config.h"
#include "state/game_state_reset.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

void BM_CityFrameWithCarAndTraffic(benchmark::State& state) {
  ResetGameState();
  RegisterContent();
  Engine engine;
  GameObject* car = nullptr;
  {
    Engine::BuildScope scope;
    BuildCity();
    Config::MODE_DRIFT = true;
    VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
    car = Resources::Instantiate("car/Car1", {-150, 0.8f, 3}, Quaternion::Euler(0, 90, 0));
    if (car) car->setName("Player");
  }
  auto* controller = car ? car->GetComponent<VehicleController>() : nullptr;
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
  Config::Step = Config::stepInGame;
  int frame = 0;
  for (auto _ : state) {
    // Straight to the controller: the bench measures the world, not the
    // input path, and this keeps the car rolling whatever the game step.
    if (controller) {
      controller->setBrakeInput(0);
      controller->setHandbrakeInput(0);
      controller->setGasInput(0.6f);
      controller->setSteerInput((frame / 120) % 2 ? 0.15f : -0.15f);
    }
    engine.RunFrame(1.0f / 60.0f);
    ++frame;
  }
  state.counters["physicsObjects"] = PhysicsWorld::Current()->objectCount();
  state.counters["sceneObjects"] = static_cast<double>(engine.objectCount());
  if (auto* body = car ? car->GetComponent<Rigidbody>() : nullptr)
    state.counters["carKmh"] = body->velocity().magnitude() * 3.6;
}
BENCHMARK(BM_CityFrameWithCarAndTraffic)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace vantrel
