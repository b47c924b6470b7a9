/*
 * Paints surface pictures from integer hashes and value noise, with no image data. A public
 * function asks the cache for a name; on a miss it builds a texture holding a painter function,
 * which turns pixel coordinates into colours later, when the pixels are needed. Painters therefore
 * capture their inputs by value and depend only on coordinates and fixed seeds. Roads share one
 * asphalt base with markings laid over it, while ground layers are first reduced from a free-form
 * name to a small set of kinds, which also name their cache entries.
 */
#include "platform/render/surface_textures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace vantrel {

namespace SurfaceTextures {

namespace {

int& Generated() {
  static int count = 0;
  return count;
}

// One picture per name, made on the first request.
std::shared_ptr<Texture2D> Cached(const std::string& name,
                                  const std::function<std::shared_ptr<Texture2D>()>& make) {
  // Entries are not removed, so a picture lives until the process ends even when no caller holds
  // it. A hit ignores make, so two different looks must never share a name.
  static std::map<std::string, std::shared_ptr<Texture2D>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  ++Generated();
  return cache.emplace(name, make()).first->second;
}

// Unsigned arithmetic wraps by definition, so large products and negative coordinates are well
// defined. The same input gives the same value, which is what lets neighbouring pixels agree on a
// lattice point.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float Hash01(int x, int y, uint32_t seed) {
  // The low 16 bits divided by 65535 include both ends, 0 and 1.
  return static_cast<float>(Hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Value noise in 0..1 that repeats every `period` lattice cells (a power
// of two), so that a picture made of it tiles without seams.
float TiledNoise(float x, float y, int period, uint32_t seed) {
  // floor rather than a plain cast, which would round negative coordinates towards zero and put
  // the fraction outside 0..1.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const int mask = period - 1;
  // Masking wraps the lattice: with period 4, cell 4 reads the value of cell 0, so the far edge
  // meets the near one. This works only for powers of two.
  auto at = [&](int ix, int iy) { return Hash01(ix & mask, iy & mask, seed); };
  // The smooth curve has zero slope at both ends of a cell, so no creases show along the lattice
  // lines.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Octaves of tiled noise over a picture of `size` pixels, starting with
// `cells` lattice cells across it: 0..1, about 0.5 on average.
float Fractal(int px, int py, int size, int cells, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    // Cells double with each octave and serve as both scale and period, so each octave wraps
    // exactly at size. For 128 pixels and 4 cells, a cell is 32 pixels wide, then 16, then 8. The
    // starting count must be a power of two.
    const float scale = static_cast<float>(cells) / static_cast<float>(size);
    sum += amp * TiledNoise(px * scale, py * scale, cells, seed + static_cast<uint32_t>(o) * 31u);
    weight += amp;
    amp *= 0.5f;
    cells *= 2;
  }
  // Dividing by the summed weights keeps the result in 0..1 for whatever octave count of at least
  // one; three octaves weigh 1 + 0.5 + 0.25 = 1.75.
  return sum / weight;
}

// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 128. Clamping first lets painters
// overshoot 1 without wrapping to dark.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A picture whose pixels `fn` paints when they are first needed.
template <typename Fn>
std::shared_ptr<Texture2D> Paint(const std::string& name, int width, int height, Fn fn) {
  // The painter runs after this call has returned, so it holds copies of the size and of fn; a
  // reference captured in fn would dangle. It writes four bytes per pixel, row y = 0 first.
  return std::make_shared<Texture2D>(width, height, name,
                                     [width, height, fn](std::vector<uint8_t>& px) {
                                       size_t i = 0;
                                       for (int y = 0; y < height; ++y)
                                         for (int x = 0; x < width; ++x, i += 4) {
                                           const Color c = fn(x, y);
                                           px[i] = Byte(c.r), px[i + 1] = Byte(c.g);
                                           px[i + 2] = Byte(c.b), px[i + 3] = Byte(c.a);
                                         }
                                     });
}

// Scales brightness only; alpha is kept, so shading never changes coverage.
Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

constexpr int kRoadSize = 128;
constexpr Color kAsphalt(0.27f, 0.27f, 0.29f, 1);
constexpr Color kLine(0.92f, 0.92f, 0.88f, 1);

// Asphalt grain at one pixel: fine speckle over broad patches of wear.
Color AsphaltAt(int x, int y, int size, uint32_t seed) {
  const float patches = Fractal(x, y, size, 4, 3, seed);
  const float speckle = Hash01(x, y, seed + 7);
  // Before the stones k lies between 0.77 and 1.18: wear adds up to 0.25 and speckle shifts it by
  // at most 0.08 either way.
  float k = 0.85f + 0.25f * patches + (speckle - 0.5f) * 0.16f;
  if (speckle > 0.985f) k += 0.25f;  // a light stone in the mix
  return Shade(kAsphalt, k);
}

// The road picture's markings, or nothing (alpha 0) where there are none.
Color RoadMarking(float u, float v, bool course) {
  // Distance to the nearer edge, so one test draws both sides of the road alike.
  const float fromEdge = std::min(u, 1 - u);
  if (course && fromEdge < kKerbWidth) {
    // v = 0.3 gives 2.4, block 2, red. Block 0 is red and the last, 7, is white, so the pattern
    // carries on across the joint between pictures; that needs an even kKerbBlocks.
    const int block = static_cast<int>(v * kKerbBlocks);
    return block % 2 ? Color(0.95f, 0.95f, 0.95f, 1) : Color(0.8f, 0.12f, 0.1f, 1);
  }
  // At 128 pixels across, this line covers just two columns on each side, 6 and 7, and the centre
  // line four, 62 to 65. A smaller kRoadSize could lose them.
  if (fromEdge >= kEdgeLineFrom && fromEdge < kEdgeLineTo) return kLine;
  if (!course && std::fabs(u - 0.5f) < kCentreHalfWidth && v < kDashLength) return kLine;
  return Color::clear();
}

std::shared_ptr<Texture2D> Road(const std::string& name, bool course) {
  return Paint(name, kRoadSize, kRoadSize, [course](int x, int y) {
    const Color ground = AsphaltAt(x, y, kRoadSize, course ? 11 : 5);
    // Sampling at pixel centres keeps left and right symmetric: columns 0 and 127 are equally far
    // from their edges.
    const float u = (x + 0.5f) / kRoadSize, v = (y + 0.5f) / kRoadSize;
    const Color mark = RoadMarking(u, v, course);
    if (mark.a <= 0) return ground;
    // Paint wears: the grain shows through a little.
    return Color::Lerp(mark, ground, 0.12f + 0.2f * Hash01(x, y, 3));
  });
}

std::string Lower(std::string s) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

int generatedCount() { return Generated(); }

std::shared_ptr<Texture2D> Asphalt() {
  return Cached("surface/asphalt", [] {
    return Paint("surface/asphalt", kRoadSize, kRoadSize,
                 [](int x, int y) { return AsphaltAt(x, y, kRoadSize, 17); });
  });
}

std::shared_ptr<Texture2D> StreetRoad() {
  return Cached("surface/street", [] { return Road("surface/street", false); });
}

std::shared_ptr<Texture2D> CourseRoad() {
  return Cached("surface/course", [] { return Road("surface/course", true); });
}

// Shares its picture with terrain layers that resolve to the dirt kind, so asking for both makes
// only one.
std::shared_ptr<Texture2D> Dirt() { return TerrainLayer("dirt", 0); }

std::shared_ptr<Texture2D> Facade() {
  return Cached("surface/facade", [] {
    constexpr int kSize = 64;  // two bays of 32 pixels across, two floors up
    return Paint("surface/facade", kSize, kSize, [](int x, int y) {
      // Bay and floor number the window, bx and by place the pixel within its 32 x 32 cell.
      const int bay = x / 32, floor = y / 32;
      const int bx = x % 32, by = y % 32;
      const float grain = 0.93f + 0.07f * Hash01(x, y, 41);
      const Color wall(0.92f * grain, 0.9f * grain, 0.86f * grain, 1);
      // A window: 18 x 16 pixels, a sill under it.
      const bool window = bx >= 7 && bx < 25 && by >= 9 && by < 25;
      const bool sill = bx >= 6 && bx < 26 && by >= 7 && by < 9;
      if (sill) return Color(0.75f, 0.74f, 0.72f, 1);
      if (!window) return wall;
      // Hashed by window rather than by pixel, so a whole window is either lit or dark.
      const bool lit = Hash01(bay, floor, 43) > 0.7f;
      const bool frame = bx == 15 || bx == 16 || by == 17;
      if (frame) return Color(0.55f, 0.55f, 0.56f, 1);
      // Glass: darker at the bottom, a sky reflection at the top.
      const float t = static_cast<float>(by - 9) / 16.0f;
      if (lit) return Color(0.95f, 0.85f, 0.55f, 1) * (0.85f + 0.15f * t);
      return Color(0.18f + 0.25f * t, 0.24f + 0.28f * t, 0.32f + 0.3f * t, 1);
    });
  });
}

std::shared_ptr<Texture2D> Water() {
  return Cached("surface/water", [] {
    constexpr int kSize = 64;
    return Paint("surface/water", kSize, kSize, [](int x, int y) {
      const float swell = Fractal(x, y, kSize, 4, 3, 61);
      // Light streaks along u, broken up by the swell: the sun's sheen.
      const float streak = TiledNoise(x * 8.0f / kSize, y * 2.0f / kSize, 8, 67) *
                           TiledNoise(x * 4.0f / kSize, y * 16.0f / kSize, 16, 71);
      // No sheen up to a streak of 0.35, full from about 0.68. As streak is a product, both noises
      // must be high: 0.8 and 0.7 give 0.56, hence a sheen of 0.63.
      const float sheen = std::clamp((streak - 0.35f) * 3.0f, 0.0f, 1.0f);
      const Color deep(0.55f + 0.3f * swell, 0.7f + 0.25f * swell, 0.85f + 0.15f * swell, 1);
      return Color::Lerp(deep, Color::white(), sheen * 0.6f);
    });
  });
}

std::shared_ptr<Texture2D> TerrainLayer(const std::string& name, int index) {
  const std::string lower = Lower(name);
  auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
  // The look: a base colour, a second colour the patches blend to, how
  // strong the fine grain is.
  static const Color kPalette[] = {{0.30f, 0.45f, 0.20f, 1},
                                   {0.35f, 0.34f, 0.33f, 1},
                                   {0.62f, 0.54f, 0.38f, 1},
                                   {0.45f, 0.42f, 0.40f, 1}};
  // In C++ the remainder of a negative index is negative; adding 4 and reducing again brings it
  // into 0..3, so -1 picks entry 3.
  Color base = kPalette[((index % 4) + 4) % 4];
  Color patch = Shade(base, 0.8f);
  float grain = 0.12f;
  std::string kind = "other" + std::to_string(((index % 4) + 4) % 4);
  // The tests are not exclusive and a later match replaces an earlier one completely, so their
  // order is the priority: "sandstone" matches sand, then stone, and ends as rock. Each match must
  // set all four values together.
  if (has("grass"))
    base = {0.28f, 0.47f, 0.18f, 1}, patch = {0.36f, 0.5f, 0.16f, 1}, grain = 0.16f, kind = "grass";
  if (has("road") || has("asphalt") || has("street"))
    base = {0.25f, 0.25f, 0.27f, 1}, patch = {0.21f, 0.21f, 0.22f, 1}, grain = 0.07f,
    kind = "asphalt";
  if (has("sand") || has("beach"))
    base = {0.76f, 0.68f, 0.48f, 1}, patch = {0.7f, 0.6f, 0.42f, 1}, grain = 0.08f, kind = "sand";
  if (has("dirt") || has("mud") || has("ground"))
    base = {0.45f, 0.35f, 0.24f, 1}, patch = {0.38f, 0.3f, 0.2f, 1}, grain = 0.14f, kind = "dirt";
  if (has("rock") || has("stone") || has("cliff"))
    base = {0.48f, 0.46f, 0.44f, 1}, patch = {0.4f, 0.39f, 0.38f, 1}, grain = 0.2f, kind = "rock";
  if (has("snow"))
    base = {0.92f, 0.94f, 0.97f, 1}, patch = {0.85f, 0.88f, 0.94f, 1}, grain = 0.04f, kind = "snow";
  if (has("water"))
    base = {0.15f, 0.32f, 0.45f, 1}, patch = {0.12f, 0.28f, 0.4f, 1}, grain = 0.05f, kind = "water";
  // Keyed by kind, not by the layer's name, so differently named grass layers share one picture.
  // This is correct only while kind alone determines base, patch and grain.
  const std::string key = "surface/layer-" + kind;
  return Cached(key, [=] {
    constexpr int kSize = 128;
    // Gives each kind its own pattern. std::hash values may differ between standard libraries, so
    // exact pixels are not something to rely on.
    const uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(kind)&0xffffu);
    const bool grass = kind == "grass", pebbles = kind == "dirt" || kind == "sand";
    return Paint(key, kSize, kSize, [=](int x, int y) {
      const float broad = Fractal(x, y, kSize, 2, 3, seed);
      const float fine = Hash01(x, y, seed + 5) - 0.5f;
      // Broad noise up to 0.35 shows pure base and from 0.75 pure patch; 0.55 is an even blend.
      Color c = Color::Lerp(base, patch, std::clamp((broad - 0.35f) * 2.5f, 0.0f, 1.0f));
      // fine spans -0.5..0.5, so brightness varies by at most grain either way: 0.86 to 1.14 for
      // dirt.
      float k = 1 + fine * 2 * grain;
      if (grass) {
        // Blades: short light and dark streaks up the picture.
        const float blade = Hash01(x, y / 3, seed + 9);
        // The row was divided by 3 before hashing, so three rows share a value and a blade is one
        // pixel wide and three high. About a tenth of them turn light and a twelfth dark.
        if (blade > 0.9f) k += 0.18f;
        if (blade < 0.08f) k -= 0.15f;
      } else if (pebbles) {
        // Pebbles: small light and dark spots.
        const float stone = Fractal(x, y, kSize, 32, 1, seed + 13);
        // The noise has 32 cells over 128 pixels, so spots are a few pixels across, unlike the
        // per-pixel grain.
        if (stone > 0.8f) k += 0.2f;
        if (stone < 0.15f) k -= 0.12f;
      }
      return Shade(c, k);
    });
  });
}

std::shared_ptr<Texture2D> SmokePuff() {
  return Cached("surface/smoke", [] {
    constexpr int kSize = 64;
    return Paint("surface/smoke", kSize, kSize, [](int x, int y) {
      const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(u * u + v * v);
      const float lumps = Fractal(x, y, kSize, 4, 2, 83);
      // The rim radius wanders between 0.75 and 1 with the lumps. It never exceeds 1, so the puff
      // fades out within the picture and the corners stay clear.
      const float edge = 0.75f + 0.25f * lumps;
      // The squared falloff applied on return lifts the middle values, 0.5 to 0.75, while leaving
      // 0 and 1 fixed.
      const float a = std::clamp(1 - d / edge, 0.0f, 1.0f);
      // Lighter in the middle and on top, as sunlit smoke is.
      const float shade = 0.82f + 0.12f * lumps + 0.06f * v;
      // Dense through the middle, thinning only near the rim.
      return Color(shade, shade, shade, a * (2 - a));
    });
  });
}

std::shared_ptr<Texture2D> SoftShadow() {
  return Cached("surface/shadow", [] {
    constexpr int kSize = 64;
    return Paint("surface/shadow", kSize, kSize, [](int x, int y) {
      const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
      // Distance outside a rounded rectangle reaching 0.55 of the half-size,
      // then a smooth fall to the edge.
      const float ex = std::max(0.0f, std::fabs(u) - 0.35f),
                  ey = std::max(0.0f, std::fabs(v) - 0.5f);
      // ex and ey are both zero inside the core, which is therefore fully opaque. Past a side only
      // one counts, giving straight edges; past a corner both do, which rounds it. The alpha
      // reaches 0 half a unit outside the core.
      const float d = std::sqrt(ex * ex + ey * ey);
      const float t = std::clamp(1 - d / 0.5f, 0.0f, 1.0f);
      return Color(1, 1, 1, t * t * (3 - 2 * t));
    });
  });
}

std::shared_ptr<Texture2D> SkidMark() {
  return Cached("surface/skid", [] {
    constexpr int kWidth = 32, kHeight = 32;
    return Paint("surface/skid", kWidth, kHeight, [](int x, int y) {
      const float u = (x + 0.5f) / kWidth * 2 - 1;
      // Full strength over the middle two thirds, then a linear fade to each side: u = 0.9 gives
      // 0.3.
      const float side = std::clamp((1 - std::fabs(u)) * 3, 0.0f, 1.0f);
      // Depends on x alone, so the grooves run unbroken along v from one quad of a trail to the
      // next.
      const bool groove = x % 6 == 0;
      const float a = side * (groove ? 0.55f : 0.9f) * (0.85f + 0.15f * Hash01(x, y, 97));
      return Color(1, 1, 1, a);
    });
  });
}

}  // namespace SurfaceTextures

}  // namespace vantrel
