// The engine's own cost of one frame: 1,000 active components whose
// callbacks do nothing, at 60 frames per second (so most frames carry one
// fixed step). Goal: 50 microseconds or less per frame.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace vantrel {
namespace {

class Empty : public Component {
 public:
  void FixedUpdate() override {}
  void Update() override {}
  void LateUpdate() override {}
  void OnGUI() override {}
};

void BM_FrameWithEmptyComponents(benchmark::State& state) {
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  {
    Engine::BuildScope scope;
    // Ten components on each of a hundred objects, half of them children,
    // as a scene would hold them.
    for (int i = 0; i < count / 10; ++i) {
      GameObject* parent = i % 2 ? GameObject::Find("root0") : nullptr;
      GameObject* go =
          GameObject::Create("root" + std::to_string(i), parent ? &parent->transform() : nullptr);
      for (int k = 0; k < 10; ++k) go->AddComponent<Empty>();
    }
  }
  engine.RunFrame(1.0f / 60.0f);  // starts
  for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithEmptyComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
