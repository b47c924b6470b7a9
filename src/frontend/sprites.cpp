/*
 * Draws simple pictures in code and hands them out as shared sprites. GeneratedSprite looks a name
 * up in its cache; on a miss Make picks the shape for that name, and Paint asks the shape's colour
 * function at four points of each pixel and averages the answers into a 64 by 64 texture. The
 * shapes are described in coordinates from -1 to 1, apart from the panel, which also needs the
 * width of a pixel.
 */
#include "frontend/sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace vantrel {

namespace {
constexpr int kSize = 64;
// Used twice, for the arc that Make paints and for the sprite's cornerRadius, which have to agree.
// On the 64-pixel texture it comes to 8 pixels.
constexpr float kPanelCorner = 0.25f;  // of the half-size

// Paints a texture from a function of the pixel centre in -1..1 that gives
// a colour (alpha 0 leaves it clear).
std::shared_ptr<Texture2D> Paint(const std::string& name,
                                 const std::function<Color(float, float)>& fn) {
  auto tex = std::make_shared<Texture2D>(kSize, kSize, name);
  // Four samples a pixel, so that the shapes' edges are covered in part
  // rather than stepped; colours are weighted by their cover.
  constexpr float kOffsets[2] = {0.25f, 0.75f};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (float oy : kOffsets)
        for (float ox : kOffsets) {
          const float u = (x + ox) / kSize * 2 - 1, v = (y + oy) / kSize * 2 - 1;
          const Color c = fn(u, v);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      // Dividing by the summed alpha undoes the weighting, so an edge keeps its full colour and
      // only its alpha drops: with one opaque sample of four, a is 1, the colour is unchanged and
      // the alpha is 0.25. The test on a avoids dividing by 0.
      tex->SetPixel(x, y, a > 0 ? Color(r / a, g / a, b / a, a / 4) : Color::clear());
    }
  return tex;
}

Color Disc(float u, float v, float r, Color c) {
  return u * u + v * v <= r * r ? c : Color::clear();
}

std::shared_ptr<Texture2D> Make(const std::string& name) {
  const Color white = Color::white();
  if (name == "panel")
    return Paint(name, [&](float u, float v) {
      // A rounded rectangle: corners of radius kPanelCorner, the edge
      // covered by the part of its pixel inside, so that even stretched the
      // picture shows no steps.
      const float r = kPanelCorner, ex = std::max(0.0f, std::fabs(u) - (1 - r)),
                  ey = std::max(0.0f, std::fabs(v) - (1 - r));
      const float outside = std::sqrt(ex * ex + ey * ey) - r;  // < 0 inside the corner arc
      const float pixel = 2.0f / kSize;
      // At u = 0.992, v = 0, ex is 0.242 and outside is -0.008, a quarter of the 0.031 pixel, so
      // cover is 0.75; one pixel further in it is clamped to 1.
      const float cover = std::clamp(0.5f - outside / pixel, 0.0f, 1.0f);
      return Color(1, 1, 1, cover);
    });
  if (name == "circle")
    return Paint(name, [&](float u, float v) { return Disc(u, v, 0.95f, white); });
  if (name == "coin")
    return Paint(name, [&](float u, float v) {
      const float d = std::sqrt(u * u + v * v);
      if (d > 0.95f) return Color::clear();
      return d > 0.75f ? Color(0.85f, 0.6f, 0.05f, 1) : Color(1, 0.82f, 0.15f, 1);
    });
  if (name == "bolt")
    return Paint(name, [&](float u, float v) {
      // Two slanted bars make a lightning bolt.
      const bool upper = v > 0 && std::fabs(u - (v * 0.5f - 0.1f)) < 0.22f && v < 0.9f;
      const bool lower = v <= 0 && std::fabs(u - (v * 0.5f + 0.1f)) < 0.22f && v > -0.9f;
      return upper || lower ? Color(0.3f, 0.9f, 0.3f, 1) : Color::clear();
    });
  if (name == "lock")
    return Paint(name, [&](float u, float v) {
      const bool body = std::fabs(u) < 0.6f && v > -0.8f && v < 0.1f;
      const float ring = std::sqrt(u * u + (v - 0.1f) * (v - 0.1f));
      const bool shackle = v > 0.1f && ring < 0.5f && ring > 0.32f;
      return body || shackle ? Color(0.85f, 0.85f, 0.9f, 1) : Color::clear();
    });
  if (name == "star")
    return Paint(name, [&](float u, float v) {
      const float a = std::atan2(v, u), d = std::sqrt(u * u + v * v);
      // The cosine's size peaks every 72 degrees, which gives five points; the radius runs from
      // 0.5 between them to 0.95 at a tip, and the cube narrows the points.
      const float r = 0.5f + 0.45f * std::pow(std::fabs(std::cos(2.5f * a + 1.5708f)), 3.0f);
      return d < r ? Color(1, 0.85f, 0.1f, 1) : Color::clear();
    });
  if (name == "check")
    return Paint(name, [&](float u, float v) {
      const bool shortLeg = std::fabs(v - (-u - 0.3f)) < 0.18f && u < -0.1f && u > -0.7f;
      const bool longLeg =
          std::fabs(v - (u - 0.3f) * 1.2f + 0.2f) < 0.18f && u >= -0.2f && u < 0.8f;
      return shortLeg || longLeg ? Color(0.2f, 0.9f, 0.3f, 1) : Color::clear();
    });
  if (name == "gift")
    return Paint(name, [&](float u, float v) {
      if (std::fabs(u) > 0.8f || v < -0.8f || v > 0.5f) return Color::clear();
      if (std::fabs(u) < 0.12f || std::fabs(v + 0.1f) < 0.1f) return Color(1, 0.85f, 0.2f, 1);
      return Color(0.85f, 0.15f, 0.2f, 1);
    });
  if (name == "car")
    return Paint(name, [&](float u, float v) {
      const bool body = std::fabs(u) < 0.9f && v > -0.35f && v < 0.1f;
      const bool cabin = std::fabs(u) < 0.45f && v >= 0.1f && v < 0.45f;
      const bool wheel = (u + 0.5f) * (u + 0.5f) + (v + 0.4f) * (v + 0.4f) < 0.05f ||
                         (u - 0.5f) * (u - 0.5f) + (v + 0.4f) * (v + 0.4f) < 0.05f;
      // The wheels are tested first because they overlap the body, whose lower edge is at -0.35
      // while they reach up to about -0.18.
      if (wheel) return Color(0.1f, 0.1f, 0.1f, 1);
      if (cabin) return Color(0.7f, 0.85f, 1, 1);
      return body ? Color(0.15f, 0.25f, 0.7f, 1) : Color::clear();
    });
  if (name == "wheel")
    return Paint(name, [&](float u, float v) {
      const float d = std::sqrt(u * u + v * v);
      if (d > 0.97f) return Color::clear();
      if (d > 0.9f) return Color(0.95f, 0.8f, 0.2f, 1);
      // Eight segments of 45 degrees in two alternating colours.
      float a = std::atan2(u, v) * Mathf::Rad2Deg;
      // A negative angle would pick the wrong colour: -90 gives segment -1, which counts as odd,
      // while 270 gives segment 6, which is even.
      if (a < 0) a += 360;
      // Adding half a segment centres segment 0 on the top: 350 and 10 degrees both give 0, and 30
      // gives 1.
      const int seg = static_cast<int>((a + 22.5f) / 45) % 8;
      return seg % 2 ? Color(0.9f, 0.3f, 0.3f, 1) : Color(0.25f, 0.45f, 0.9f, 1);
    });
  if (name == "box")
    return Paint(name, [&](float u, float v) {
      if (std::fabs(u) > 0.85f || std::fabs(v) > 0.85f) return Color::clear();
      return std::fabs(u) > 0.75f || std::fabs(v) > 0.75f ? Color(0.9f, 0.7f, 0.2f, 1)
                                                          : Color(0.55f, 0.35f, 0.15f, 1);
    });
  if (name == "gradient")
    return Paint(name, [&](float, float v) {
      const float t = (v + 1) / 2;
      return Color(0.05f + 0.1f * t, 0.1f + 0.2f * t, 0.25f + 0.4f * t, 1);
    });
  return Paint(name, [&](float, float) { return white; });
}
}  // namespace

// Callers that pass the same name get the same Sprite, so a change made to it shows wherever it is
// used. Names without a shape of their own are cached too.
std::shared_ptr<Sprite> GeneratedSprite(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto sprite = MakeSprite(name, Make(name));
  if (name == "panel") sprite->cornerRadius = kPanelCorner;
  cache[name] = sprite;
  return sprite;
}

}  // namespace vantrel
