// A frame of one fixed step with the city's loose props standing: cones,
// barriers and stalls kinematic, bins and crates without a body, none
// touched. Standing props must cost next to nothing beside a frame's
// 20 ms: the goal is 100 microseconds or less per frame for 250 of them, a
// little more than the city holds.
#include <benchmark/benchmark.h>

#include <string>

#include "content/city_props.h"
#include "content/test_ground.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace vantrel {
namespace {

void BM_FrameWithStandingProps(benchmark::State& state) {
  Engine engine;
  BuildFlatGround({0, 0, 0}, 400);
  const char* kinds[] = {"cone", "cone", "barrier", "stall", "bin", "crate"};
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const Vector3 at(static_cast<float>(i % 25) * 6 - 75, 0, static_cast<float>(i / 25) * 6 - 30);
    MakeCityProp(kinds[i % 6], "Prop" + std::to_string(i), at, 0, 13, nullptr);
  }
  engine.RunFrame(0.02f);
  for (auto _ : state) engine.RunFrame(0.02f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithStandingProps)->Arg(0)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
