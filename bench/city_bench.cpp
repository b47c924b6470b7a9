// One frame of the game scene's world: the whole city (terrain, roads,
// bridges, buildings, scenery, water) with the traffic running and the
// player's car driving through downtown at full throttle; and the same
// frame with four suspects fleeing along the pursuit routes and the police
// helicopter following one of them (goal: at most 1.3 times the first).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ai/ai_checks.h"
#include "ai/ai_main.h"
#include "ai/ai_move_to_point.h"
#include "ai/ai_point_to_point_move.h"
#include "ai/control_ai.h"
#include "ai/suspect_driver.h"
#include "content/content.h"
#include "content/pursuit_layer.h"
#include "content/world.h"
#include "missions/pursuit.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "state/config.h"
#include "state/game_state_reset.h"
#include "state/vehicle_rules.h"

namespace vantrel {
namespace {

void CityFrame(benchmark::State& state, bool pursuits) {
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
  std::vector<Ref<AIMain>> suspects;
  Ref<AiPointToPointMove> pilot;
  if (pursuits) {
    Pursuit* pursuit = nullptr;
    {
      Engine::BuildScope scope;
      pursuit = BuildPursuitLayer();
    }
    pursuit->autoOffer = false;
    // A suspect on every route, all awake and kept whatever their angle.
    for (const Pursuit::Route& route : pursuit->routes) {
      // On the ground where the route starts, as a pursuit places its
      // suspect (the church route starts on the hill).
      Vector3 at = route.first->transform().position();
      RaycastHit ground;
      if (Physics::Raycast(at + Vector3(0, 200, 0), Vector3::down(), ground, 400, 1 << 0))
        at.y = ground.point.y;
      at.y += 0.6f;
      const Vector3 next = route.first->nextId->transform().position();
      const float yaw = std::atan2(next.x - at.x, next.z - at.z) * Mathf::Rad2Deg;
      GameObject* s = Resources::Instantiate("ai/SuspectCar", at, Quaternion::Euler(0, yaw, 0));
      s->AddComponent<AIMoveToPoint>();
      auto* ai = s->AddComponent<AIMain>();
      ai->firstCheck = route.first;
      ai->waitBeginDist = 1e6f;
      s->AddComponent<SuspectDriver>()->ai = ai;
      pursuit->controlAI->Add(ai);
      pursuit->controlAI->Exempt(ai);
      suspects.emplace_back(ai);
    }
    GameObject* heli = Resources::Instantiate("ai/Helicopter", {-880, 40, -790});
    pilot = heli->GetComponent<AiPointToPointMove>();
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
    if (AiPointToPointMove* p = pilot.get())
      if (AIMain* followed = suspects.empty() ? nullptr : suspects[0].get())
        p->go(followed->transform().position() + Vector3(0, 32, 0));
    engine.RunFrame(1.0f / 60.0f);
    ++frame;
  }
  if (pursuits) {
    int running = 0;
    for (const Ref<AIMain>& ai : suspects)
      if (ai && !ai->isFinnish && ai->gameObject().activeSelf()) ++running;
    state.counters["suspectsRunning"] = running;
  }
  state.counters["physicsObjects"] = PhysicsWorld::Current()->objectCount();
  state.counters["sceneObjects"] = static_cast<double>(engine.objectCount());
  if (auto* body = car ? car->GetComponent<Rigidbody>() : nullptr)
    state.counters["carKmh"] = body->velocity().magnitude() * 3.6;
}
void BM_CityFrameWithCarAndTraffic(benchmark::State& state) { CityFrame(state, false); }
BENCHMARK(BM_CityFrameWithCarAndTraffic)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_CityFrameWithPursuits(benchmark::State& state) { CityFrame(state, true); }
BENCHMARK(BM_CityFrameWithPursuits)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace vantrel
