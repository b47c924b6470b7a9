// The paint compositor: where dabs and decals land, what they leave alone,
// and the pending / composite / bake cycle.
#include "platform/render/paint_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantrel {
namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

Texture2D Plain(int w, int h, Color c) {
  Texture2D t(w, h);
  t.Fill(c);
  return t;
}

// Compares red, green and blue and ignores alpha, so a wrong alpha goes unnoticed by the tests
// that use it.
bool Near(Color a, Color b, float tol = 0.02f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

std::string Str(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Texels that differ from `c`, with their bounding box.
struct Changed {
  // The box starts inside out, so the first differing texel sets all four sides. With a count of 0
  // the sides mean nothing; check the count before using them.
  int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Changed Diff(const Texture2D& t, Color c) {
  Changed d;
  // Rounding to eight bits moves a channel by at most half of 1/255, about 0.002. The tolerance of
  // 0.003 therefore still takes a rounded grey for unchanged.
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (!Near(t.GetPixel(x, y), c, 0.003f)) {  // within a byte step
        ++d.count;
        d.x0 = std::min(d.x0, x);
        d.y0 = std::min(d.y0, y);
        d.x1 = std::max(d.x1, x);
        d.y1 = std::max(d.y1, y);
      }
  return d;
}

TEST(PaintCanvas, DabsLandAtTheirTextureCoordinateAndStayInTheirSquare) {
  struct Case {
    const char* what;
    BrushDab dab;
    int cx, cy;    // a texel at the centre
    Color centre;  // expected there
  };
  // A centre texel is the coordinate times 128: 0.125 gives 16 and 0.875 gives 112. Half red over
  // grey is 0.5 * 1 + 0.5 * 0.5 = 0.75 in red and 0.25 in the other channels, whether the half
  // comes from the opacity or from the colour's alpha.
  const Case cases[] = {
      {"hard red, middle", {{0.5f, 0.5f}, 16, kRed, false, 1}, 64, 64, kRed},
      {"upper left: rows from the bottom", {{0.125f, 0.875f}, 10, kBlue, false, 1}, 16, 112, kBlue},
      {"half opacity mixes with the base",
       {{0.5f, 0.25f}, 12, kRed, false, 0.5f},
       64,
       32,
       Color(0.75f, 0.25f, 0.25f, 1)},
      {"colour alpha counts like opacity",
       {{0.5f, 0.25f}, 12, Color(1, 0, 0, 0.5f), false, 1},
       64,
       32,
       Color(0.75f, 0.25f, 0.25f, 1)},
      {"soft: full colour only at the centre", {{0.5f, 0.5f}, 40, kGreen, true, 1}, 64, 64, kGreen},
      {"lower-left corner, clipped", {{0, 0}, 20, kBlue, false, 1}, 0, 0, kBlue},
      {"upper-right corner, clipped", {{1, 1}, 20, kBlue, false, 1}, 127, 127, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintCanvas canvas(128, 128);
    canvas.SetBase(Plain(128, 128, kGrey));
    canvas.AddDab(c.dab);
    const Texture2D& out = *canvas.composite();
    EXPECT_TRUE(Near(out.GetPixel(c.cx, c.cy), c.centre, 0.03f)) << Str(out.GetPixel(c.cx, c.cy));

    // Nothing outside the dab's own square changes.
    const Changed d = Diff(out, kGrey);
    // Guards the box checks below: an untouched canvas would leave the box inside out, and its
    // sides would pass them.
    ASSERT_GT(d.count, 0);
    // Half the dab's size plus one texel of slack for the rim. Size 16 in the middle gives r = 9,
    // so changes must stay within texels 55 to 73. For the corner dabs two of the limits lie off
    // the canvas and hold by themselves.
    const float r = c.dab.size / 2 + 1;
    EXPECT_GE(d.x0, std::floor(c.dab.uv.x * 128 - r));
    EXPECT_LE(d.x1, std::ceil(c.dab.uv.x * 128 + r));
    EXPECT_GE(d.y0, std::floor(c.dab.uv.y * 128 - r));
    EXPECT_LE(d.y1, std::ceil(c.dab.uv.y * 128 + r));
  }
}

// Two black dabs of radius 10 on white, one hard and one soft, centred on texels 25 and 75 of row
// 50. They lie far enough apart not to touch, so one composite serves both.
TEST(PaintCanvas, HardDabsAreSolidToTheRimAndSoftOnesFade) {
  PaintCanvas canvas(100, 100);
  canvas.SetBase(Plain(100, 100, kWhite));
  canvas.AddDab({{0.25f, 0.5f}, 20, Color(0, 0, 0, 1), false, 1});
  canvas.AddDab({{0.75f, 0.5f}, 20, Color(0, 0, 0, 1), true, 1});
  const Texture2D& out = *canvas.composite();
  // Hard: texel 8 from the centre (radius 10) is fully black, 11 untouched.
  EXPECT_LT(out.GetPixel(25 + 8, 50).r, 0.01f);
  EXPECT_EQ(out.GetPixel(25 + 11, 50).r, 1.0f);
  // Soft: darker towards the centre, untouched past the rim.
  const float inner = out.GetPixel(75, 50).r, mid = out.GetPixel(75 + 5, 50).r,
              rim = out.GetPixel(75 + 9, 50).r;
  // The samples lie 0, 5 and 9 texels from the centre. The last one, just inside the rim, must
  // still carry a trace of black, so the fade may not end early.
  EXPECT_LT(inner, mid);
  EXPECT_LT(mid, rim);
  EXPECT_LT(rim, 1.0f);
  EXPECT_EQ(out.GetPixel(75 + 11, 50).r, 1.0f);
}

// A 4 x 4 picture: red top-left quarter, green top-right, blue bottom-left,
// white bottom-right, fully opaque.
std::shared_ptr<Texture2D> Quarters() {
  // Row 0 is the bottom row, so y >= 2 is the upper half.
  auto t = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      t->SetPixel(x, y, y >= 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
  return t;
}

TEST(PaintCanvas, DecalsKeepTheirOrientationAndTurnCounterClockwise) {
  struct Case {
    float rotation;
    Color upperLeft, upperRight, lowerLeft, lowerRight;  // of the stamped square
  };
  // A quarter turn counter-clockwise carries the upper right corner to the upper left. At 90
  // degrees the stamp therefore shows green at the upper left, and red has gone down to the lower
  // left.
  const Case cases[] = {
      {0, kRed, kGreen, kBlue, kWhite},
      {90, kGreen, kWhite, kRed, kBlue},
      {180, kWhite, kBlue, kGreen, kRed},
      {-90, kBlue, kRed, kWhite, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation));
    PaintCanvas canvas(128, 128);
    canvas.SetBase(Plain(128, 128, kGrey));
    // The white tint and full opacity leave the picture's colours as they are, so the orientation
    // alone decides what each sample shows.
    canvas.AddDecal({Quarters(), {0.5f, 0.5f}, 64, c.rotation, kWhite, 1});
    const Texture2D& out = *canvas.composite();
    // The stamp covers texels 32..95; sample well inside each quarter.
    EXPECT_TRUE(Near(out.GetPixel(40, 88), c.upperLeft)) << Str(out.GetPixel(40, 88));
    EXPECT_TRUE(Near(out.GetPixel(88, 88), c.upperRight)) << Str(out.GetPixel(88, 88));
    EXPECT_TRUE(Near(out.GetPixel(40, 40), c.lowerLeft)) << Str(out.GetPixel(40, 40));
    EXPECT_TRUE(Near(out.GetPixel(88, 40), c.lowerRight)) << Str(out.GetPixel(88, 40));
    // Texels 28 and 99 lie four outside the stamp on either side, which shows that a turn by a
    // multiple of 90 degrees does not make it wider.
    EXPECT_TRUE(Near(out.GetPixel(28, 64), kGrey));
    EXPECT_TRUE(Near(out.GetPixel(99, 64), kGrey));
  }
}

TEST(PaintCanvas, DecalAlphaTintAndAspectBlend) {
  // A 2:1 picture, left half see-through, right half half-transparent white.
  auto picture = std::make_shared<Texture2D>(8, 4);
  // The right half is opaque in the picture itself; the half strength comes from the 0.5 opacity
  // of the decal. The left half is black with alpha 0, so a compositor that ignored alpha would
  // darken the base there.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, x < 4 ? Color(0, 0, 0, 0) : kWhite);
  PaintCanvas canvas(128, 128);
  canvas.SetBase(Plain(128, 128, kGrey));
  canvas.AddDecal({picture, {0.5f, 0.5f}, 64, 0, kBlue, 0.5f});
  const Texture2D& out = *canvas.composite();
  EXPECT_TRUE(Near(out.GetPixel(40, 64), kGrey)) << "see-through half leaves the base";
  // White times the blue tint is blue, and half of it over grey gives 0.25, 0.25, 0.75.
  EXPECT_TRUE(Near(out.GetPixel(88, 64), Color(0.25f, 0.25f, 0.75f, 1)))
      << Str(out.GetPixel(88, 64));
  // 64 wide, so 32 tall: rows 48..79 only.
  EXPECT_TRUE(Near(out.GetPixel(88, 44), kGrey));
  // Rows 44 and 83 are four texels beyond the stamp, but inside the square that a size of 64 would
  // cover if the picture's aspect were ignored.
  EXPECT_TRUE(Near(out.GetPixel(88, 83), kGrey));
}

TEST(PaintCanvas, AStampWithoutAPictureRepaintsItsSquare) {
  PaintCanvas canvas(64, 64);
  canvas.SetBase(Plain(64, 64, kGrey));
  // Without a picture the stamp is a solid square of its tint. At 320 texels wide it hangs far
  // over the canvas on each side, so it has to be clipped as well.
  canvas.AddDecal({nullptr, {0.5f, 0.5f}, 5 * 64, 0, kGreen, 1});
  EXPECT_EQ(Diff(*canvas.composite(), kGreen).count, 0) << "every texel repainted";
}

TEST(PaintCanvas, PendingActionsShowInTheCompositeAndReachTheBaseOnlyWhenBaked) {
  PaintCanvas canvas(64, 64);
  canvas.SetBase(Plain(64, 64, kGrey));
  canvas.Bake();  // nothing pending: fine, nothing changes
  EXPECT_EQ(Diff(*canvas.base(), kGrey).count, 0);

  canvas.AddDab({{0.25f, 0.25f}, 8, kRed, false, 1});
  // The composite is drawn here with one dab in it, so the next call has to notice the second dab
  // and raise the version again.
  const uint64_t v1 = canvas.composite()->version();
  canvas.AddDab({{0.75f, 0.75f}, 8, kBlue, false, 1});
  EXPECT_EQ(canvas.pendingCount(), 2u);
  const Texture2D& shown = *canvas.composite();
  EXPECT_GT(shown.version(), v1) << "a renderer must see the change";
  EXPECT_TRUE(Near(shown.GetPixel(16, 16), kRed));
  EXPECT_TRUE(Near(shown.GetPixel(48, 48), kBlue));
  EXPECT_EQ(Diff(*canvas.base(), kGrey).count, 0) << "the base waits for the bake";

  canvas.Bake();
  EXPECT_EQ(canvas.pendingCount(), 0u);
  EXPECT_TRUE(Near(canvas.base()->GetPixel(16, 16), kRed));
  EXPECT_TRUE(Near(canvas.base()->GetPixel(48, 48), kBlue));
  // Compared exactly: once the actions are baked, and with no cursor set, the composite is the
  // base.
  EXPECT_EQ(canvas.base()->pixels(), canvas.composite()->pixels());
  // A second bake has nothing left to apply, and must not lose or repeat what the first one did.
  canvas.Bake();
  EXPECT_TRUE(Near(canvas.base()->GetPixel(48, 48), kBlue));
}

TEST(PaintCanvas, TakingBackOrChangingPendingActionsRedrawsFromTheBase) {
  PaintCanvas canvas(64, 64);
  canvas.SetBase(Plain(64, 64, kGrey));
  canvas.AddDab({{0.25f, 0.25f}, 8, kRed, false, 1});
  canvas.Bake();
  canvas.AddDab({{0.5f, 0.5f}, 8, kBlue, false, 1});
  // The actions are numbered from the oldest pending one, so the dab is 0 and this decal is 1; the
  // baked dab no longer counts. Drawing the composite right after puts the small decal on screen,
  // so the changes below have to undo it.
  canvas.AddDecal({nullptr, {0.75f, 0.75f}, 4, 0, kGreen, 1});
  (void)canvas.composite();

  // Resize the decal after it was stamped.
  canvas.Replace(1, DecalStamp{nullptr, {0.75f, 0.75f}, 12, 0, kGreen, 1});
  // At size 4 the decal reached about 2 texels from 48, at size 12 it reaches 6. Texel 53 is green
  // only with the new size.
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(53, 53), kGreen));

  // Takes the decal away and keeps the older dab, as the next two checks show.
  canvas.RemoveLast(1);
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(48, 48), kGrey));
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(32, 32), kBlue));
  canvas.RemoveLast(5);  // more than there are: all of them, and no further
  EXPECT_EQ(canvas.pendingCount(), 0u);
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(32, 32), kGrey));
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(16, 16), kRed)) << "baked work stays";
}

TEST(PaintCanvas, TheCursorShowsInTheCompositeButIsNeverBaked) {
  PaintCanvas canvas(64, 64);
  canvas.SetBase(Plain(64, 64, kGrey));
  canvas.AddDab({{0.25f, 0.25f}, 8, kRed, false, 1});
  canvas.SetCursor(BrushDab{{0.75f, 0.75f}, 10, kBlue, false, 1});
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(48, 48), kBlue));
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(16, 16), kRed));

  // Moved: the old place shows what was under it again.
  canvas.SetCursor(BrushDab{{0.5f, 0.5f}, 10, kBlue, false, 1});
  // The cursor paints over texels in the composite, so moving it means restoring what lay below,
  // not just drawing it again elsewhere.
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(48, 48), kGrey));
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(32, 32), kBlue));

  // A dab drawn under the cursor survives the cursor moving away.
  canvas.AddDab({{0.5f, 0.5f}, 6, kGreen, false, 1});
  (void)canvas.composite();
  // The cursor of size 10 had covered the whole green dab of size 6. What comes back must include
  // the dab, although it was added while the cursor lay on top.
  canvas.SetCursor(BrushDab{{0.9f, 0.1f}, 10, kBlue, false, 1});
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(32, 32), kGreen));

  // Baked while the cursor is visible. Its centre is at 0.9 * 64 = 57.6 and 0.1 * 64 = 6.4, hence
  // texel (57, 6) below.
  canvas.Bake();
  EXPECT_TRUE(Near(canvas.base()->GetPixel(32, 32), kGreen)) << "the last dab is kept";
  EXPECT_TRUE(Near(canvas.base()->GetPixel(16, 16), kRed));
  EXPECT_TRUE(Near(canvas.base()->GetPixel(57, 6), kGrey)) << "the cursor is never baked";
  EXPECT_TRUE(Near(canvas.composite()->GetPixel(57, 6), kBlue)) << "but still shows";

  canvas.HideCursor();
  EXPECT_EQ(canvas.composite()->pixels(), canvas.base()->pixels());
  // Far off the canvas: nothing drawn, nothing overflows.
  canvas.SetCursor(DecalStamp{nullptr, {1e30f, -1e30f}, 1e20f, 45, kBlue, 1});
  // In C++ a float this large has no defined conversion to an integer, so the stamp's extent must
  // be limited or rejected before it becomes texel indices. The 45 degrees take it through the
  // turned path too.
  EXPECT_EQ(canvas.composite()->pixels(), canvas.base()->pixels());
}

TEST(PaintCanvas, ABaseOfAnotherSizeIsResampledToTheCanvas) {
  Texture2D small(2, 2);
  small.SetPixel(0, 0, kBlue);
  small.SetPixel(1, 0, kWhite);
  small.SetPixel(0, 1, kRed);
  small.SetPixel(1, 1, kGreen);
  PaintCanvas canvas(64, 32);
  // The sizes differ in aspect as well, so each axis scales by its own factor: 32 across and 16
  // up.
  canvas.SetBase(small);
  const Texture2D& out = *canvas.composite();
  EXPECT_EQ(out.width(), 64);
  EXPECT_EQ(out.height(), 32);
  // The samples lie further out than the centres of the small picture's texels. Near the edges a
  // filter that clamps gives the pure colour, so the check does not depend on how the middle is
  // blended.
  EXPECT_TRUE(Near(out.GetPixel(5, 28), kRed));
  EXPECT_TRUE(Near(out.GetPixel(60, 28), kGreen));
  EXPECT_TRUE(Near(out.GetPixel(5, 3), kBlue));
  EXPECT_TRUE(Near(out.GetPixel(60, 3), kWhite));
}

TEST(PaintCanvas, CanvasLengthsToTexels) {
  struct Case {
    int width;
    float units, orthographicSize, texels;
  };
  // An orthographic view is twice its size high. The expected numbers follow units / (2 *
  // orthographicSize) * width: 0.5 / 2 * 512 = 128. A size of 0 must give 0 and not a division by
  // zero.
  const Case cases[] = {
      {1024, 1, 0.5f, 1024}, {1024, 0.035f, 0.5f, 35.84f}, {512, 0.5f, 1, 128}, {1024, 1, 0, 0}};
  for (const Case& c : cases) {
    PaintCanvas canvas(c.width, 8);
    EXPECT_NEAR(canvas.CanvasUnitsToTexels(c.units, c.orthographicSize), c.texels, 1e-3f);
  }
  PaintCanvas canvas(200, 100);
  // Each axis uses its own length: 0.25 * 200 and 0.5 * 100 both give 50.
  const Vector2 t = canvas.UvToTexel({0.25f, 0.5f});
  EXPECT_FLOAT_EQ(t.x, 50);
  EXPECT_FLOAT_EQ(t.y, 50);
}

}  // namespace
}  // namespace vantrel
