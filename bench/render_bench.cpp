// One rendered frame of the game scene ("GameScene": the city, the car, its
// smoke and the driving screen's UI) at 1280 x 720 in a hidden window: the
// world renderer, both UI toolkits through ImGui and the copy to the window,
// finished on the GPU (glFinish), without waiting for the display's vertical
// sync. On CI this is Mesa's software renderer (run under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1), whose speed follows the machine's cores (the
// "cores" counter); without a display the benchmark reports an error and
// skips.
//
// Four runs: with the sun's shadows and the edge smoothing both off, each
// alone, and both on, so that each one's cost reads as its difference from
// the first. Goals on the software renderer: 60 frames a second or more
// with both off, and at most 1.5 times that frame time with both on.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/game_options.h"
#include "app/game_session.h"
#include "desktop/desktop_front_end.h"
#include "platform/core/engine.h"

namespace vantrel {
namespace {

// The process's CPU time over all its threads (the renderer's and the
// driver's), in milliseconds.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_RenderGameSceneFrame(benchmark::State& state) {
  if (!DesktopFrontEnd::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  DesktopFrontEnd front;
  DesktopSettings settings;
  settings.width = 1280;
  settings.height = 720;
  settings.hidden = true;
  settings.vsync = false;
  settings.sound = false;
  settings.shadows = state.range(0) != 0;
  settings.antialiasing = static_cast<Antialiasing>(state.range(1));
  std::string error;
  if (!front.Open(settings, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameOptions options;
  options.dataDir = std::filesystem::temp_directory_path() / "vantrel_render_bench";
  std::filesystem::remove_all(options.dataDir);
  options.language = "en";
  options.clock = DateTime::Parse("2026-06-01T09:00:00");
  {
    GameSession session(options);
    front.Attach(session.engine(), options.dpi);
    session.Begin();
    if (!session.engine().LoadSceneNow("GameScene")) {
      state.SkipWithError("no GameScene");
      return;
    }
    // Let the scene settle: the car lands, the panels finish opening.
    for (int i = 0; i < 90; ++i) session.Frame();
    // The software renderer compiles each shader and state combination on
    // its first draw; a few frames first keep that out of the measure.
    for (int i = 0; i < 10; ++i) {
      front.RenderNow(session.engine());
      glFinish();
    }
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
      front.RenderNow(session.engine());
      glFinish();
    }
    // All threads' CPU time a frame: on a shared machine it moves far less
    // than the wall time, which waits on the busiest of the driver's
    // threads.
    state.counters["cpuMsAllThreads"] =
        (ProcessCpuMs() - cpuBefore) /
        static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = front.worldDrawCalls();
    state.counters["shadowDraws"] = front.shadowDrawCalls();
    state.counters["multisampled"] = front.multisampled() ? 1 : 0;
    state.counters["edgeFiltered"] = front.edgeFiltered() ? 1 : 0;
    state.counters["cores"] = std::thread::hardware_concurrency();
    session.End();
    front.Detach();
  }
  std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_RenderGameSceneFrame)
    ->ArgNames({"shadows", "aa"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    // Each way of smoothing forced, with shadows on.
    ->Args({1, 2})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vantrel
