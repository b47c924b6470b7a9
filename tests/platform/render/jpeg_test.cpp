// JPEG round trips, row order, atomic saves, and files that are not pictures.
#include "platform/render/jpeg.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantrel {
namespace {

// Gives each file test a scratch directory of its own. The process id and the test name in its
// path keep test processes that run at the same time out of each other's files.
class JpegFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("jpeg-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a run that died before TearDown may have left this very path
    // behind. The tests check which files exist, so they must start from an empty directory.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The stream-buffer iterators take raw bytes and skip no whitespace. A file that cannot be
    // opened comes back as an empty vector, not as a failure.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path dir_;
};

// Left half: red in the top rows, blue in the bottom rows; right half green.
// In a texture the top row is y = height - 1.
Texture2D Marked(int w, int h) {
  // With odd sizes the left half and the red rows get the extra texel. At 33 x 47 the columns
  // 0..16 are red or blue, and red covers rows 23..46.
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y,
                 x >= (w + 1) / 2 ? Color(0, 1, 0, 1)
                 : y >= h / 2     ? Color(1, 0, 0, 1)
                                  : Color(0, 0, 1, 1));
  return t;
}

// The limits are wide because JPEG is lossy: a decoded corner is close to the colour put in, but
// rarely equal to it.
bool IsRed(Color c) { return c.r > 0.75f && c.g < 0.25f && c.b < 0.25f; }
bool IsBlue(Color c) { return c.b > 0.75f && c.r < 0.25f && c.g < 0.25f; }

// Decodes with TurboJPEG's own top-first order, to see what a viewer shows.
std::vector<uint8_t> TopFirstRgb(const std::vector<uint8_t>& jpeg, int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Pitch 0 means tightly packed rows of w * 3 bytes, and without a bottom-up flag the first row
  // written is the top one. The check is EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  tjhandle d = tjInitDecompress();
  EXPECT_EQ(tjDecompress2(d, jpeg.data(), static_cast<unsigned long>(jpeg.size()), rgb.data(), w, 0,
                          h, TJPF_RGB, 0),
            0);
  tjDestroy(d);
  return rgb;
}

TEST(Jpeg, TopRowOfTheTextureIsTheFirstRowOfTheFileAndComesBackOnTop) {
  struct Case {
    int w, h;
  };
  // JPEG works in blocks of 8 or 16 pixels. Sizes such as 33 x 47 and 17 x 18 leave partly filled
  // blocks at the edges, where a wrong row length or padding would show.
  const Case cases[] = {{16, 16}, {64, 32}, {33, 47}, {8, 100}, {256, 256}, {17, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Texture2D picture = Marked(c.w, c.h);
    std::string error;
    const std::vector<uint8_t> bytes = EncodeJpeg(picture, 75, &error);
    ASSERT_FALSE(bytes.empty()) << error;

    // The file as any viewer reads it: red top-left, blue bottom-left.
    const std::vector<uint8_t> rgb = TopFirstRgb(bytes, c.w, c.h);
    // Rows count from the top here, the reverse of a texture's y. For a width of 33, row 46 starts
    // at byte 46 * 33 * 3 = 4554.
    auto at = [&](int x, int row) {
      const size_t i = (static_cast<size_t>(row) * c.w + x) * 3;
      return Color(rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1);
    };
    EXPECT_TRUE(IsRed(at(0, 0))) << "first row of the file";
    EXPECT_TRUE(IsBlue(at(0, c.h - 1))) << "last row of the file";

    // And back into a texture with the rows it had.
    JpegResult back = DecodeJpeg(bytes);
    // This has to stop the test on failure, since the lines below dereference the texture.
    ASSERT_TRUE(back.texture) << back.error;
    EXPECT_EQ(back.texture->width(), c.w);
    EXPECT_EQ(back.texture->height(), c.h);
    EXPECT_TRUE(IsRed(back.texture->GetPixel(0, c.h - 1)));
    EXPECT_TRUE(IsBlue(back.texture->GetPixel(0, 0)));
    const Color right = back.texture->GetPixel(c.w - 1, 0);
    EXPECT_GT(right.g, 0.75f);
    EXPECT_EQ(back.texture->GetPixel(0, 0).a, 1.0f) << "JPEG has no alpha: decoded opaque";
  }
}

TEST(Jpeg, EncodesRgbWithoutAlphaAtTheAskedQuality) {
  Texture2D picture = Marked(64, 64);
  picture.SetPixel(10, 10, Color(1, 0, 0, 0));  // a transparent pixel still encodes
  const std::vector<uint8_t> q75 = EncodeJpeg(picture, 75);
  const std::vector<uint8_t> q100 = EncodeJpeg(picture, 100);
  ASSERT_FALSE(q75.empty());
  tjhandle d = tjInitDecompress();
  int w = 0, h = 0, subsamp = -1, colorspace = -1;
  // Reading the header is enough here. TurboJPEG reports a four-channel file as CMYK or YCCK, so
  // YCbCr rules out a fourth channel.
  ASSERT_EQ(tjDecompressHeader3(d, q75.data(), static_cast<unsigned long>(q75.size()), &w, &h,
                                &subsamp, &colorspace),
            0);
  tjDestroy(d);
  EXPECT_EQ(colorspace, TJCS_YCbCr) << "three colour channels, no alpha";
  // A higher quality quantises less and takes more bytes, so the size difference shows that the
  // quality argument reaches the encoder.
  EXPECT_LT(q75.size(), q100.size());
}

TEST_F(JpegFiles, SaveWritesADecodablePictureAndLeavesNoTemporary) {
  const auto file = dir_ / "Car1.jpg";
  // The target already exists and is no picture, so the decode below succeeds only if the save
  // replaced it.
  WriteAll(file, {'o', 'l', 'd'});
  std::string error;
  ASSERT_TRUE(SaveJpegFile(Marked(64, 32), file, 75, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Car1.jpg.tmp"));
  JpegResult loaded = LoadJpegFile(file);
  ASSERT_TRUE(loaded.texture) << loaded.error;
  EXPECT_TRUE(IsRed(loaded.texture->GetPixel(0, 31)));
  // The texture is named after the file without its directory and extension.
  EXPECT_EQ(loaded.texture->name(), "Car1");
}

TEST_F(JpegFiles, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    const char* what;
    int width, quality;
    bool targetIsDirectory;
  };
  const Case cases[] = {
      {"quality above the range", 32, 101, false},
      {"quality below the range", 32, -1, false},
      {"the rename cannot replace the target", 32, 75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir_ / "Car2.jpg";
    // The cases share one file name. remove_all is needed because a target may also be a directory
    // with something in it.
    std::filesystem::remove_all(file);
    const std::vector<uint8_t> old = {'o', 'l', 'd', '!'};
    if (c.targetIsDirectory) {
      // A file cannot be renamed over a directory, so this case fails at the last step, after the
      // encoding. The inner directory shows that the target was left as it was.
      std::filesystem::create_directories(file / "inside");
    } else {
      WriteAll(file, old);
    }
    std::string error;
    EXPECT_FALSE(SaveJpegFile(Texture2D(c.width, 32), file, c.quality, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Car2.jpg.tmp"));
    if (c.targetIsDirectory) {
      EXPECT_TRUE(std::filesystem::exists(file / "inside"));
    } else {
      EXPECT_EQ(ReadAll(file), old);
    }
  }
  std::string error;
  // The parent directory is not created on demand; the save fails with its own message.
  EXPECT_FALSE(SaveJpegFile(Marked(8, 8), dir_ / "no-such-dir" / "Car3.jpg", 75, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(Jpeg, BytesThatDoNotDecodeWholeGiveAnErrorAndNoTexture) {
  const std::vector<uint8_t> good = EncodeJpeg(Marked(64, 64), 75);
  // Makes sure that the cuts below stay inside the data: taking 40 bytes off still leaves more
  // than 60.
  ASSERT_GT(good.size(), 100u);
  // The two cut files matter most. JPEG decoders commonly fill in what is missing and still hand
  // out a picture, and such a half picture must count as an error here.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a header and nothing else", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00}},
      {"cut off halfway", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
      {"cut off before the end marker", {good.begin(), good.end() - 40}},
  };
  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    JpegResult r = DecodeJpeg(bytes);
    EXPECT_EQ(r.texture, nullptr);
    EXPECT_FALSE(r.error.empty());
  }
  // An unreadable file is told apart from undecodable bytes by its message.
  JpegResult missing = LoadJpegFile("/nonexistent/dir/Car9.jpg");
  EXPECT_EQ(missing.texture, nullptr);
  EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
