// The decals of the paint shop, drawn by code: each a square RGBA picture
// with a transparent background, so that a stamped decal covers only its
// shape. Registered as sprites "decal/Decal0" .. and as textures of the
// same names, in the order the decal list shows them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/content.h"
#include "platform/core/resources.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

namespace {

constexpr int kSize = 128;
constexpr Color kGold{0.95f, 0.78f, 0.20f, 1};
constexpr Color kWhite{0.97f, 0.97f, 0.98f, 1};
constexpr Color kBlue{0.10f, 0.25f, 0.70f, 1};
constexpr Color kRed{0.85f, 0.10f, 0.10f, 1};
constexpr Color kBlack{0.05f, 0.05f, 0.06f, 1};

// A shape answers, for a point of the square (-1..1 both ways, +y up), its
// colour there, or an alpha of 0 outside.
using Shape = std::function<Color(float x, float y)>;

bool InStar(float x, float y, float outer, float inner) {
  // A five-pointed star with a point straight up, as a polygon test.
  constexpr int kCorners = 10;
  bool inside = false;
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
    const auto corner = [&](int k) {
      const float a = Mathf::PI * 0.5f + k * Mathf::PI / 5;
      const float r = k % 2 == 0 ? outer : inner;
      return Vector2(r * std::cos(a), r * std::sin(a));
    };
    const Vector2 a = corner(i), b = corner(j);
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Seven-segment digit: segments a..g as bits 0..6.
bool InDigit(int digit, float x, float y) {
  constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const int on = kSegments[digit % 10];
  const float w = 0.5f, h = 0.8f, t = 0.16f;
  const auto horizontal = [&](float cy) { return std::abs(y - cy) < t / 2 && std::abs(x) < w; };
  const auto vertical = [&](float cx, float y0, float y1) {
    return std::abs(x - cx) < t / 2 && y > y0 && y < y1;
  };
  return ((on & 1) && horizontal(h)) || ((on & 2) && vertical(w, 0, h)) ||
         ((on & 4) && vertical(w, -h, 0)) || ((on & 8) && horizontal(-h)) ||
         ((on & 16) && vertical(-w, -h, 0)) || ((on & 32) && vertical(-w, 0, h)) ||
         ((on & 64) && horizontal(0));
}

Color Clear() { return {0, 0, 0, 0}; }

Shape Star() {
  return [](float x, float y) {
    if (InStar(x, y, 0.95f, 0.40f)) return InStar(x, y, 0.78f, 0.31f) ? kGold : kBlack;
    return Clear();
  };
}

Shape Badge() {
  return [](float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    if (InStar(x, y, 0.68f, 0.28f)) return kGold;
    if (r < 0.95f && r > 0.80f) return kGold;
    if (r <= 0.80f) return kBlue;
    return Clear();
  };
}

Shape Stripes() {
  return [](float x, float y) {
    const float d = (x + y) * 0.7071f;  // across the diagonal bands
    const float band = std::fmod(d + 2, 0.5f);
    return band < 0.28f ? (std::fmod(d + 2, 1.0f) < 0.5f ? kWhite : kBlue) : Clear();
  };
}

Shape Checker() {
  return [](float x, float y) {
    if (std::abs(y) > 0.45f) return Clear();
    const int cx = static_cast<int>(std::floor((x + 1) * 4)),
              cy = static_cast<int>(std::floor((y + 1) * 4));
    return (cx + cy) % 2 == 0 ? kBlack : kWhite;
  };
}

Shape Flames() {
  return [](float x, float y) {
    // Tongues of fire rising from the bottom edge, taller in the middle.
    const float u = (x + 1) * 0.5f;
    const float top =
        -0.9f + 1.6f * (0.55f + 0.45f * std::cos(u * Mathf::PI * 8)) * (1 - std::abs(x) * 0.6f);
    if (y > top) return Clear();
    const float heat = Mathf::Clamp01((top - y) / 0.6f);
    return Color::Lerp(Color(1, 0.85f, 0.15f, 1), kRed, heat);
  };
}

Shape Chevrons() {
  return [](float x, float y) {
    const float d = std::fmod(y + std::abs(x) * 0.8f + 4, 0.6f);
    return std::abs(x) < 0.9f && std::abs(y) < 0.9f && d < 0.25f ? kRed : Clear();
  };
}

Shape Number(int digit) {
  return [digit](float x, float y) {
    if (InDigit(digit, x, y)) return kWhite;
    // A dark outline, so the number reads on a white body too.
    for (float dx : {-0.06f, 0.06f})
      for (float dy : {-0.06f, 0.06f})
        if (InDigit(digit, x + dx, y + dy)) return kBlack;
    return Clear();
  };
}

// Four samples a texel, so the edges of a decal are smooth when stamped.
std::shared_ptr<Texture2D> Draw(const std::string& name, const Shape& shape) {
  auto texture = std::make_shared<Texture2D>(kSize, kSize, name);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      Color sum{0, 0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        const float x = ((px + 0.25f + 0.5f * (s % 2)) / kSize) * 2 - 1;
        const float y = ((py + 0.25f + 0.5f * (s / 2)) / kSize) * 2 - 1;
        const Color c = shape(x, y);
        sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
      }
      const Color c = sum.a > 0 ? Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4)
                                : Color(0, 0, 0, 0);
      texture->SetPixel(px, py, c);
    }
  return texture;
}

}  // namespace

void RegisterDecals() {
  const Shape shapes[kDecalCount] = {Star(),     Badge(),   Stripes(), Checker(), Flames(),
                                     Chevrons(), Number(1), Number(2), Number(7)};
  for (int i = 0; i < kDecalCount; ++i) {
    const std::string name = DecalName(i);
    auto texture = Draw(name, shapes[i]);
    Resources::RegisterAsset<Texture2D>(name, texture);
    Resources::RegisterAsset<Sprite>(name, MakeSprite(name, texture));
  }
}

std::string DecalName(int index) { return "decal/Decal" + std::to_string(index); }

}  // namespace vantrel
