// Writes a few tiny JPEG pictures, made with the game's own encoder, into the
// folder named on the command line: the seeds of jpeg_fuzz. They are written
// at run time so that the repository keeps no binary files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/jpeg.h"

namespace {

// A gradient with a diagonal stripe, so that the encoder has edges and
// colour changes to code rather than one flat block.
vantrel::Texture2D Picture(int width, int height) {
  vantrel::Texture2D texture(width, height, "seed");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = width > 1 ? static_cast<float>(x) / static_cast<float>(width - 1) : 0.0f;
      const float v = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
      const bool stripe = (x + y) % 7 < 2;
      texture.SetPixel(x, y, stripe ? vantrel::Color(1, 1, 1, 1) : vantrel::Color(u, v, 1 - u, 1));
    }
  }
  return texture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jpeg_seed_writer FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  struct Seed {
    int width, height, quality;
  };
  const Seed seeds[] = {{1, 1, 75}, {8, 8, 75}, {16, 16, 10}, {17, 9, 95}, {32, 24, 75}};
  for (const Seed& seed : seeds) {
    const std::string name = "seed_" + std::to_string(seed.width) + "x" +
                             std::to_string(seed.height) + "_q" + std::to_string(seed.quality) +
                             ".jpg";
    std::string error;
    if (!vantrel::SaveJpegFile(Picture(seed.width, seed.height), folder / name, seed.quality,
                               &error)) {
      std::fprintf(stderr, "jpeg_seed_writer: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
