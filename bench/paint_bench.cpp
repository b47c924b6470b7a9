// The garage's painting: a bake of 1,000 placing actions into a 1024 x 1024
// canvas (goal: under one frame, 16.7 ms), both cold (every action drawn by
// the bake itself) and as the paint view plays it (each frame draws its new
// action into the canvas the body shows, so the bake frame draws the last
// one and folds the canvas into its base), and saving the painting as a
// quality-75 JPEG next to libjpeg-turbo's own `cjpeg` on the same picture
// (goal: within 1.1 x of cjpeg's time). cjpeg runs as a subprocess on a PPM
// written once to a temporary folder; without it (package
// libjpeg-turbo-progs) that comparison is skipped with a message.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/render/jpeg.h"
#include "platform/render/paint_canvas.h"

extern char** environ;

namespace vantrel {
namespace {

constexpr int kSize = 1024;
constexpr int kActions = 1000;

// A body-like base: a smooth two-colour gradient.
Texture2D Gradient() {
  Texture2D t(kSize, kSize);
  auto& p = t.mutablePixels();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* d = &p[(static_cast<size_t>(y) * kSize + x) * 4];
      d[0] = static_cast<uint8_t>(40 + x * 150 / kSize);
      d[1] = static_cast<uint8_t>(60 + y * 120 / kSize);
      d[2] = 200;
      d[3] = 255;
    }
  return t;
}

std::shared_ptr<Texture2D> DecalPicture() {
  auto t = std::make_shared<Texture2D>(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float dx = x - 63.5f, dy = y - 63.5f;
      const bool star = std::fabs(dx) + std::fabs(dy) < 60;
      t->SetPixel(x, y, star ? Color(1, 0.8f, 0.1f, 1) : Color(0, 0, 0, 0));
    }
  return t;
}

// `count` actions over the canvas: a stroke of dabs of the given size,
// every tenth one a decal stamp twice that size at a turn. With
// `showEach`, the canvas is brought up to date after every action, as a
// frame of the paint view does.
void Place(PaintCanvas& canvas, float dabSize, const std::shared_ptr<Texture2D>& decal,
           int count = kActions, bool showEach = false) {
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kActions;
    const Vector2 uv{0.5f + 0.4f * std::cos(t * 37), 0.5f + 0.4f * std::sin(t * 23)};
    if (i % 10 == 9) {
      canvas.AddDecal({decal, uv, dabSize * 2, t * 360, Color(1, 1, 1, 1), 1});
    } else {
      canvas.AddDab({uv, dabSize, Color(t, 0.3f, 1 - t, 1), i % 2 == 0, 0.8f});
    }
    if (showEach) (void)canvas.composite();
  }
}

void BM_PaintBake1000Actions(benchmark::State& state) {
  const float dabSize = static_cast<float>(state.range(0));
  const Texture2D base = Gradient();
  const auto decal = DecalPicture();
  PaintCanvas canvas(kSize, kSize);
  canvas.SetBase(base);
  canvas.Bake();
  for (auto _ : state) {
    Place(canvas, dabSize, decal);
    canvas.Bake();
    benchmark::DoNotOptimize(canvas.base()->pixels().data());
  }
  state.SetLabel("dabs " + std::to_string(static_cast<int>(dabSize)) + " texels, decals " +
                 std::to_string(static_cast<int>(dabSize * 2)) + "; goal 16.7 ms");
}
BENCHMARK(BM_PaintBake1000Actions)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// The frame of the automatic bake as the game plays it: 999 actions were
// each shown in their own frame; the timed frame places the 1000th, shows
// it and bakes.
void BM_PaintBakeFrameAsPlayed(benchmark::State& state) {
  const float dabSize = static_cast<float>(state.range(0));
  const Texture2D base = Gradient();
  const auto decal = DecalPicture();
  PaintCanvas canvas(kSize, kSize);
  canvas.SetBase(base);
  canvas.Bake();
  for (auto _ : state) {
    state.PauseTiming();
    Place(canvas, dabSize, decal, kActions - 1, true);
    state.ResumeTiming();
    canvas.AddDab({{0.5f, 0.5f}, dabSize, Color(1, 0, 0, 1), false, 1});
    (void)canvas.composite();
    canvas.Bake();
    benchmark::DoNotOptimize(canvas.base()->pixels().data());
  }
  state.SetLabel("dabs " + std::to_string(static_cast<int>(dabSize)) + " texels; goal 16.7 ms");
}
// 72 texels is the paint view's opening brush, 205 its largest.
BENCHMARK(BM_PaintBakeFrameAsPlayed)->Arg(16)->Arg(72)->Arg(205)->Unit(benchmark::kMillisecond);

// The painting both savers write: the gradient with 1,000 actions baked in.
const Texture2D& Painting() {
  static const Texture2D painting = [] {
    PaintCanvas canvas(kSize, kSize);
    canvas.SetBase(Gradient());
    Place(canvas, 32, DecalPicture());
    canvas.Bake();
    return *canvas.base();
  }();
  return painting;
}

std::filesystem::path BenchDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("paint-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void BM_JpegSaveOurs(benchmark::State& state) {
  const Texture2D& painting = Painting();
  const auto file = BenchDir() / "ours.jpg";
  for (auto _ : state) {
    std::string error;
    if (!SaveJpegFile(painting, file, 75, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetLabel("encode, write, fsync, rename");
}
BENCHMARK(BM_JpegSaveOurs)->Unit(benchmark::kMillisecond);

void BM_JpegEncodeOnlyOurs(benchmark::State& state) {
  const Texture2D& painting = Painting();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(painting, 75).size());
}
BENCHMARK(BM_JpegEncodeOnlyOurs)->Unit(benchmark::kMillisecond);

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = std::min(rest.find(':', start), rest.size());
    const std::filesystem::path candidate =
        std::filesystem::path(rest.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

void BM_JpegSaveCjpeg(benchmark::State& state) {
  const std::string cjpeg = FindOnPath("cjpeg");
  if (cjpeg.empty()) {
    state.SkipWithError("cjpeg not found (Debian package libjpeg-turbo-progs): no comparison");
    return;
  }
  // The same picture as a PPM, top row first, written once.
  const auto ppm = BenchDir() / "painting.ppm";
  {
    const Texture2D& painting = Painting();
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << kSize << " " << kSize << "\n255\n";
    for (int y = kSize - 1; y >= 0; --y)
      for (int x = 0; x < kSize; ++x)
        out.write(reinterpret_cast<const char*>(
                      &painting.pixels()[(static_cast<size_t>(y) * kSize + x) * 4]),
                  3);
  }
  const std::string output = (BenchDir() / "cjpeg.jpg").string();
  const std::string input = ppm.string();
  std::string a0 = cjpeg, a1 = "-quality", a2 = "75", a3 = "-outfile";
  std::string a4 = output, a5 = input;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, cjpeg.c_str(), nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("cjpeg failed");
      break;
    }
  }
  state.SetLabel("subprocess: read PPM, encode, write");
}
BENCHMARK(BM_JpegSaveCjpeg)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
