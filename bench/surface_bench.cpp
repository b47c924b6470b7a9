// The look's CPU costs that every run pays: the first request of every
// generated surface picture (they are cached after, so this runs once), and
// a frame of full skid marks (ageing and rebuilding the mesh of a full ring
// buffer). Goals: the pictures together well under a few milliseconds, the
// skid-mark frame well under a tenth of a millisecond.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/skid_marks.h"
#include "platform/render/surface_textures.h"

namespace vantrel {
namespace {

void BM_GenerateEverySurfacePicture(benchmark::State& state) {
  for (auto _ : state) {
    using namespace SurfaceTextures;
    for (const auto& t : {Asphalt(), StreetRoad(), CourseRoad(), Dirt(), Facade(), Water(),
                          SmokePuff(), SoftShadow(), SkidMark(), TerrainLayer("Grass", 0),
                          TerrainLayer("Sand", 2), TerrainLayer("Rock", 3)})
      benchmark::DoNotOptimize(t->pixels().data());  // paints it
  }
  state.counters["pictures"] = SurfaceTextures::generatedCount();
}
// Cached after the first pass: only the first iteration measures anything.
BENCHMARK(BM_GenerateEverySurfacePicture)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FullSkidMarksFrame(benchmark::State& state) {
  Engine engine;
  SkidMarks* marks = GameObject::Create("Marks")->AddComponent<SkidMarks>(512);
  marks->lifetime = 1e9f;
  for (int i = 0; i < 600; ++i)
    marks->AddPoint(i % 4, {static_cast<float>(i % 4), 0, static_cast<float>(i / 4)}, Vector3::up(),
                    1);
  for (auto _ : state) {
    marks->Simulate(1.0f / 60);
    benchmark::DoNotOptimize(marks->mesh()->vertexCount());
  }
}
BENCHMARK(BM_FullSkidMarksFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
