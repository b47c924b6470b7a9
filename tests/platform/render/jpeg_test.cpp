// JPEG round trips, and files that are not pictures.
#include "platform/render/jpeg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantrel {
namespace {

TEST(Jpeg, RoundTripKeepsSizeOrientationAndColoursClose) {
  Texture2D picture(64, 32);
  picture.Fill(Color(0.1f, 0.2f, 0.8f, 1));
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 8; ++y) picture.SetPixel(x, y, Color(1, 0, 0, 1));  // red at the bottom

  const auto dir =
      std::filesystem::path(::testing::TempDir()) / ("jpeg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "Car1.jpg";
  std::string error;
  ASSERT_TRUE(SaveJpegFile(picture, file, 75, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "Car1.jpg.tmp"));

  JpegResult loaded = LoadJpegFile(file);
  ASSERT_TRUE(loaded.texture) << loaded.error;
  EXPECT_EQ(loaded.texture->width(), 64);
  EXPECT_EQ(loaded.texture->height(), 32);
  const Color bottom = loaded.texture->GetPixel(32, 2);
  const Color top = loaded.texture->GetPixel(32, 28);
  EXPECT_GT(bottom.r, 0.8f);
  EXPECT_LT(bottom.b, 0.2f);
  EXPECT_NEAR(top.b, 0.8f, 0.08f);
  std::filesystem::remove_all(dir);
}

TEST(Jpeg, BytesThatAreNotAPictureGiveAnErrorAndNoTexture) {
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00},  // a header and nothing else
  };
  for (const auto& bytes : bad) {
    JpegResult r = DecodeJpeg(bytes);
    EXPECT_EQ(r.texture, nullptr);
    EXPECT_FALSE(r.error.empty());
  }
  JpegResult missing = LoadJpegFile("/nonexistent/dir/Car9.jpg");
  EXPECT_EQ(missing.texture, nullptr);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
