/*
 * Checks the PNG encoder by decoding its output with the tests' own reader and comparing the
 * result with the pixels that went in. Generated pictures go through memory in both row orders and
 * through a file on disk. Bad sizes and short buffers must give an empty result, and a failed
 * write must return false with a message.
 */
#include "desktop/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/png_reader.h"

namespace vantrel {
namespace {

// A picture with a distinct value in every channel of every pixel, so a
// flipped, shifted or mis-filtered row shows.
std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<uint8_t>(x * 37 + y);
      px[1] = static_cast<uint8_t>(y * 53 + x * 3);
      px[2] = static_cast<uint8_t>((x ^ y) * 11);
      px[3] = static_cast<uint8_t>(255 - x - y);
    }
  return p;
}

TEST(PngWriterTest, RoundTripsPixelsInBothRowOrders) {
  struct Case {
    int w, h;
    bool bottomUp;
  };
  for (const Case c : {Case{1, 1, false}, Case{7, 5, false}, Case{7, 5, true}, Case{64, 3, true}}) {
    // The leading colons matter: inside vantrel, plain testing names the PNG reader's namespace,
    // not GoogleTest's.
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.bottomUp ? " bottom-up" : ""));
    const std::vector<uint8_t> pixels = Pattern(c.w, c.h);
    const auto decoded =
        testing::DecodePng(EncodePng(c.w, c.h, pixels.data(), pixels.size(), c.bottomUp));
    // These must stop the case on failure, since the row comparison below indexes the decoded
    // bytes by the expected size.
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.width, c.w);
    ASSERT_EQ(decoded.height, c.h);
    const size_t stride = static_cast<size_t>(c.w) * 4;
    for (int y = 0; y < c.h; ++y) {
      // PNG rows run from the top; bottom-up input has its top row last.
      const int source = c.bottomUp ? c.h - 1 - y : y;
      // For 7x5 bottom-up, decoded row 0 is compared with source row 4, which starts at byte 112.
      ASSERT_TRUE(std::equal(decoded.rgba.begin() + static_cast<long>(stride * y),
                             decoded.rgba.begin() + static_cast<long>(stride * (y + 1)),
                             pixels.begin() + static_cast<long>(stride * source)))
          << "row " << y;
    }
  }
}

TEST(PngWriterTest, RefusesEmptyOrShortInput) {
  const std::vector<uint8_t> pixels = Pattern(4, 4);
  EXPECT_TRUE(EncodePng(0, 4, pixels.data(), pixels.size(), false).empty());
  EXPECT_TRUE(EncodePng(4, -1, pixels.data(), pixels.size(), false).empty());
  // Five rows of four pixels need 80 bytes, but the 4x4 pattern holds only 64.
  EXPECT_TRUE(EncodePng(4, 5, pixels.data(), pixels.size(), false).empty());
  EXPECT_TRUE(EncodePng(4, 4, nullptr, 0, false).empty());
}

TEST(PngWriterTest, WritesAFileAndReportsAnUnwritableOne) {
  const auto dir = std::filesystem::temp_directory_path() / "vantrel_png_writer_test";
  // Does not mind a folder that is already there, so a leftover one does not fail the test.
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> pixels = Pattern(9, 4);
  std::string error;
  ASSERT_TRUE(WritePngFile(dir / "shot.png", 9, 4, pixels, false, &error)) << error;
  const auto decoded = testing::ReadPngFile((dir / "shot.png").string());
  EXPECT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.rgba, pixels);

  // The parent folder is never created, so this also pins down that WritePngFile does not make
  // missing folders.
  EXPECT_FALSE(WritePngFile(dir / "no such folder" / "shot.png", 9, 4, pixels, false, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantrel
