// The generated surface pictures: the markings where the roads' texture
// coordinates put them, tiling edges, the sprites' soft rims, the cache.
#include "platform/render/surface_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture_scroll.h"

namespace vantrel {
namespace {

using namespace SurfaceTextures;

Color At(const Texture2D& t, float u, float v) {
  return t.GetPixel(static_cast<int>(u * t.width()), static_cast<int>(v * t.height()));
}

float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }
bool Reddish(Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }

struct MarkCase {
  const char* what;
  bool course;
  float u, v;
  enum Kind { Asphalt, Line, Red, White } kind;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

class RoadMarkingsTest : public ::testing::TestWithParam<MarkCase> {};

// u runs across the road and v along it: what the road's mesh maps there.
TEST_P(RoadMarkingsTest, TheRoadPictureShowsItsMarkingAtThePlaceTheRoadPutsIt) {
  const MarkCase& c = GetParam();
  const Texture2D& road = *(c.course ? CourseRoad() : StreetRoad());
  const Color px = At(road, c.u, c.v);
  switch (c.kind) {
    case MarkCase::Asphalt:
      EXPECT_LT(Brightness(px), 0.45f) << c.what;
      break;
    case MarkCase::Line:
    case MarkCase::White:
      EXPECT_GT(Brightness(px), 0.65f) << c.what;
      EXPECT_FALSE(Reddish(px)) << c.what;
      break;
    case MarkCase::Red:
      EXPECT_TRUE(Reddish(px)) << c.what;
      break;
  }
}

constexpr float kEdgeLine = (kEdgeLineFrom + kEdgeLineTo) / 2;
constexpr float kBlock = 1.0f / kKerbBlocks;
INSTANTIATE_TEST_SUITE_P(
    Markings, RoadMarkingsTest,
    ::testing::Values(
        MarkCase{"street centre, in a dash", false, 0.5f, kDashLength / 2, MarkCase::Line},
        MarkCase{"street centre, between dashes", false, 0.5f, (kDashLength + 1) / 2,
                 MarkCase::Asphalt},
        MarkCase{"street left edge line", false, kEdgeLine, 0.7f, MarkCase::Line},
        MarkCase{"street right edge line", false, 1 - kEdgeLine, 0.2f, MarkCase::Line},
        MarkCase{"street lane", false, 0.27f, 0.2f, MarkCase::Asphalt},
        MarkCase{"street lane, further along", false, 0.27f, 0.9f, MarkCase::Asphalt},
        MarkCase{"course centre", true, 0.5f, kDashLength / 2, MarkCase::Asphalt},
        MarkCase{"course kerb, first block", true, kKerbWidth / 2, kBlock / 2, MarkCase::Red},
        MarkCase{"course kerb, second block", true, kKerbWidth / 2, kBlock * 1.5f, MarkCase::White},
        MarkCase{"course right kerb", true, 1 - kKerbWidth / 2, kBlock * 2.5f, MarkCase::Red},
        MarkCase{"course line inside the kerb", true, kEdgeLine, 0.5f, MarkCase::Line}));

// Tiling pictures meet themselves: the first and last columns and rows
// differ no more than neighbouring ones do on average (plus the grain).
TEST(SurfaceTextures, TilingPicturesHaveNoSeamAtTheirEdges) {
  for (const auto& texture : {Asphalt(), Water(), TerrainLayer("Grass", 0), TerrainLayer("dirt", 1),
                              TerrainLayer("sand", 2)}) {
    const Texture2D& t = *texture;
    float seam = 0, inside = 0;
    for (int y = 0; y < t.height(); ++y) {
      seam += std::fabs(Brightness(t.GetPixel(0, y)) - Brightness(t.GetPixel(t.width() - 1, y)));
      inside += std::fabs(Brightness(t.GetPixel(t.width() / 2, y)) -
                          Brightness(t.GetPixel(t.width() / 2 + 1, y)));
    }
    EXPECT_LT(seam, inside * 2 + 0.05f * t.height()) << t.name();
  }
}

TEST(SurfaceTextures, GroundLayersVaryAndDifferByKind) {
  const Texture2D& grass = *TerrainLayer("Grass", 0);
  const Texture2D& dirt = *TerrainLayer("Dirt", 1);
  float lo = 1, hi = 0;
  for (int y = 0; y < grass.height(); y += 3)
    for (int x = 0; x < grass.width(); x += 3) {
      lo = std::min(lo, Brightness(grass.GetPixel(x, y)));
      hi = std::max(hi, Brightness(grass.GetPixel(x, y)));
    }
  EXPECT_GT(hi - lo, 0.08f) << "grass of one flat colour";
  const Color g = grass.GetPixel(10, 10), d = dirt.GetPixel(10, 10);
  EXPECT_GT(g.g, g.r) << "grass is green";
  EXPECT_GT(d.r, d.g) << "dirt is brown";
}

TEST(SurfaceTextures, TheBuildingFrontHasWindowsAndAPlainPatchForRoofs) {
  const Texture2D& facade = *Facade();
  const Color wall = At(facade, kFacadePlainU, kFacadePlainV);
  EXPECT_GT(Brightness(wall), 0.75f);
  // A window in the middle of the first bay on the first floor.
  const Color glass = facade.GetPixel(10, 12);
  EXPECT_GT(std::fabs(Brightness(glass) - Brightness(wall)), 0.1f)
      << "the window looks like the wall";
}

struct SpriteCase {
  const char* what;
  std::shared_ptr<Texture2D> (*make)();
};

void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.what; }

class SoftSpriteTest : public ::testing::TestWithParam<SpriteCase> {};

// Opaque at the middle, clear at the rim, and soft between: no hard edge.
TEST_P(SoftSpriteTest, FadesFromTheMiddleToAClearRim) {
  const Texture2D& t = *GetParam().make();
  const int cx = t.width() / 2, cy = t.height() / 2;
  EXPECT_GT(t.GetPixel(cx, cy).a, 0.6f);
  EXPECT_LT(t.GetPixel(0, 0).a, 0.05f);
  EXPECT_LT(t.GetPixel(0, cy).a, 0.2f);
  // Along the middle row the alpha never jumps by much between pixels.
  for (int x = 1; x < t.width(); ++x)
    EXPECT_LT(std::fabs(t.GetPixel(x, cy).a - t.GetPixel(x - 1, cy).a), 0.3f)
        << GetParam().what << " at " << x;
}

INSTANTIATE_TEST_SUITE_P(Sprites, SoftSpriteTest,
                         ::testing::Values(SpriteCase{"smoke", SmokePuff},
                                           SpriteCase{"shadow", SoftShadow}));

TEST(SurfaceTextures, EachPictureIsGeneratedOnceAndShared) {
  const auto first = StreetRoad();
  const int made = generatedCount();
  EXPECT_EQ(StreetRoad(), first);
  EXPECT_EQ(TerrainLayer("Grass", 0), TerrainLayer("grass field", 3)) << "one per kind";
  const int afterGrass = generatedCount();
  EXPECT_EQ(StreetRoad(), first);
  EXPECT_EQ(generatedCount(), afterGrass);
  EXPECT_GE(afterGrass, made);
  const uint64_t version = first->version();
  StreetRoad();
  EXPECT_EQ(first->version(), version) << "a second request repaints nothing";
}

}  // namespace
// A painted picture costs nothing until something reads it, and is
// painted once: building the city headless never pays for its pictures.
TEST(PaintedTexture, PaintsOnTheFirstReadOnly) {
  int calls = 0;
  Texture2D t(4, 2, "probe", [&calls](std::vector<uint8_t>& px) {
    ++calls;
    px[0] = 10;  // the first pixel's red
  });
  EXPECT_FALSE(t.painted());
  EXPECT_EQ(calls, 0);
  const uint64_t version = t.version();
  EXPECT_EQ(t.pixels().size(), 4u * 2 * 4);
  EXPECT_EQ(t.pixels()[0], 10);
  EXPECT_EQ(t.pixels()[4], 255) << "the rest starts opaque white";
  EXPECT_NEAR(t.GetPixel(0, 0).r, 10 / 255.0f, 1e-6f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t.painted());
  EXPECT_EQ(t.version(), version) << "painting is not a change a renderer must see twice";

  Texture2D written(2, 2, "written", [&calls](std::vector<uint8_t>&) { ++calls; });
  written.SetPixel(1, 1, Color::black());
  EXPECT_EQ(calls, 2) << "a write paints first, so it is not painted over later";
  EXPECT_EQ(written.GetPixel(1, 1), Color::black());
  EXPECT_EQ(calls, 2);
}

// The water's ripples drift: the offset moves at its speed, wraps at one
// texture width and stands still while time does.
TEST(TextureScroll, MovesTheOffsetAtItsSpeedAndWraps) {
  auto material = std::make_shared<Material>("Water");
  TextureScroll scroll;
  scroll.material = material;
  scroll.speed = {0.25f, -0.1f};
  scroll.Advance(1);
  EXPECT_NEAR(material->mainTextureOffset.x, 0.25f, 1e-5f);
  EXPECT_NEAR(material->mainTextureOffset.y, 0.9f, 1e-5f) << "wrapped into 0..1";
  scroll.Advance(3);
  EXPECT_NEAR(material->mainTextureOffset.x, 0.0f, 1e-4f);
  scroll.Advance(0);
  scroll.Advance(-1);
  EXPECT_NEAR(material->mainTextureOffset.y, 0.6f, 1e-4f) << "no move without time";
}

}  // namespace vantrel
