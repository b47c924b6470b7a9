// One whole game frame on the test ground: the engine's frame with the
// player's car driving in a held drift, its panel, drift scorer and camera
// targets, and twenty more props standing about (ten hanging "RigidKine"
// boxes and ten static blocks), at 60 frames per second (so a fixed step in
// most frames). The car is put back at the start every 600 frames so that it
// stays on the ground. Goal: 1 millisecond or less per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "content/content.h"
#include "controls/player_move.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "state/config.h"
#include "state/game_state_reset.h"

namespace vantrel {
namespace {

void AddProp(const std::string& name, Vector3 at, bool hanging) {
  GameObject* go = GameObject::Create(name);
  go->transform().setPosition(at);
  go->AddComponent<BoxCollider>()->setSize({1, 1, 1});
  go->AddComponent<MeshFilter>()->mesh = Meshes::Box({1, 1, 1}, Color(0.7f, 0.3f, 0.1f, 1));
  go->AddComponent<MeshRenderer>();
  if (hanging) {
    go->setTag("RigidKine");
    go->AddComponent<Rigidbody>()->setIsKinematic(true);
  }
}

void BM_TestGroundFrameWithCarAndProps(benchmark::State& state) {
  ResetGameState();
  RegisterContent();
  Engine engine;
  if (!engine.LoadSceneNow("TestGround")) std::abort();
  for (int i = 0; i < 10; ++i) {
    AddProp("Hanging" + std::to_string(i), {-60.0f + i * 12, 1.5f, -40}, true);
    AddProp("Block" + std::to_string(i), {-60.0f + i * 12, 0.5f, -60}, false);
  }
  GameObject* player = GameObject::Find("Player");
  auto* body = player->GetComponent<Rigidbody>();
  PlayerMove* move = player->GetComponent<PlayerMove>();
  auto restart = [&] {
    body->setPosition({0, 0.8f, 0});
    body->setRotation(Quaternion::identity());
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
    Config::Step = Config::stepInGame;
    move->Forward(1);
    move->Turn(1);
  };
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);
  restart();
  int frames = 0;
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60);
    if (++frames % 600 == 0) restart();
  }
}
BENCHMARK(BM_TestGroundFrameWithCarAndProps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
