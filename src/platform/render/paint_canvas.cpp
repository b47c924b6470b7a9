/*
 * Paints dabs and stamps on the CPU into four-byte texels, keeping two textures of one size: the
 * base, and a composite holding the base with pending actions blended over it. Placing an action
 * only records it. composite() and Bake() both run CatchUp(), which takes the cursor off, recopies
 * the base if compositeFresh_ is false, then draws from drawn_ onwards in list order. A blend
 * cannot be undone, so a change to the base or to an action already drawn has to clear
 * compositeFresh_.
 */
#include "platform/render/paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vantrel {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// x / 255 rounded, exact for 0..255 x 255, without a division.
inline uint32_t Div255(uint32_t x) {
  // For 255 x 255 = 65025: 65153 after the addition, plus 254 is 65407, and the shift gives 255.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Source over destination with weight a (0..255); the canvas stays as opaque
// as it was or becomes more so.
inline void BlendPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const uint32_t keep = 255 - a;
  d[0] = static_cast<uint8_t>(Div255(d[0] * keep + r * a));
  d[1] = static_cast<uint8_t>(Div255(d[1] * keep + g * a));
  d[2] = static_cast<uint8_t>(Div255(d[2] * keep + b * a));
  d[3] = static_cast<uint8_t>(Div255(d[3] * keep + 255 * a));
}
}  // namespace

// width_ and height_ are declared before the textures, so these are built with the clamped size.
// Both textures start alike, which is why compositeFresh_ may start true.
PaintCanvas::PaintCanvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      base_(std::make_shared<Texture2D>(width_, height_, "paint-base")),
      composite_(std::make_shared<Texture2D>(width_, height_, "paint-canvas")) {}

void PaintCanvas::SetBase(const Texture2D& picture) {
  auto& out = base_->mutablePixels();
  const auto& in = picture.pixels();
  if (picture.width() == width_ && picture.height() == height_) {
    out = in;
  } else {
    // Nearest texel: a body texture of another size still lands the same
    // texture coordinates on the same parts of the car.
    for (int y = 0; y < height_; ++y) {
      // Integer scaling: a picture 2 texels high on a canvas of 4 gives rows 0, 0, 1, 1.
      const int sy = std::min(picture.height() - 1, y * picture.height() / height_);
      for (int x = 0; x < width_; ++x) {
        const int sx = std::min(picture.width() - 1, x * picture.width() / width_);
        std::memcpy(&out[(static_cast<size_t>(y) * width_ + x) * 4],
                    &in[(static_cast<size_t>(sy) * picture.width() + sx) * 4], 4);
      }
    }
  }
  compositeFresh_ = false;
}

void PaintCanvas::Add(const PaintAction& action) { pending_.push_back(action); }

// An index past the end is ignored. An action not drawn yet needs no rebuild, since CatchUp() will
// draw its new value anyway.
void PaintCanvas::Replace(size_t index, const PaintAction& action) {
  if (index >= pending_.size()) return;
  pending_[index] = action;
  if (index < drawn_) compositeFresh_ = false;
}

void PaintCanvas::RemoveLast(size_t count) {
  count = std::min(count, pending_.size());
  pending_.resize(pending_.size() - count);
  // drawn_ is left too high here, so the flag has to carry the news: with 5 drawn, taking back 2
  // and adding 2 makes the counts match again.
  if (drawn_ > pending_.size()) compositeFresh_ = false;
}

void PaintCanvas::SetCursor(const PaintAction& action) { cursor_ = action; }

void PaintCanvas::HideCursor() { cursor_.reset(); }

// Puts back the texels saved by composite(). It uses underBox_, not the bounds of cursor_, because
// the cursor may have moved or been hidden since it was drawn.
void PaintCanvas::LiftCursor() {
  if (!cursorDrawn_) return;
  cursorDrawn_ = false;
  if (!compositeFresh_) return;  // the whole composite is redrawn anyway
  uint8_t* pixels = composite_->mutablePixels().data();
  const size_t rowBytes = static_cast<size_t>(underBox_.x1 - underBox_.x0 + 1) * 4;
  const uint8_t* from = under_.data();
  for (int y = underBox_.y0; y <= underBox_.y1; ++y, from += rowBytes)
    std::memcpy(pixels + (static_cast<size_t>(y) * width_ + underBox_.x0) * 4, from, rowBytes);
}

void PaintCanvas::CatchUp() {
  // Must come first: an action drawn over the cursor would blend with it, and a later restore from
  // under_ would wipe that action out.
  LiftCursor();
  if (!compositeFresh_) {
    composite_->mutablePixels() = base_->pixels();
    drawn_ = 0;
    compositeFresh_ = true;
  }
  for (; drawn_ < pending_.size(); ++drawn_) Draw(*composite_, pending_[drawn_]);
}

const std::shared_ptr<Texture2D>& PaintCanvas::composite() {
  CatchUp();
  if (cursor_) {
    // Set only after CatchUp(), which needs the previous box to lift the previous cursor. The box
    // has to cover every texel Draw() may touch, or the cursor would leave marks behind.
    underBox_ = Bounds(*cursor_);
    if (!underBox_.empty()) {
      const uint8_t* pixels = composite_->pixels().data();
      const size_t rowBytes = static_cast<size_t>(underBox_.x1 - underBox_.x0 + 1) * 4;
      under_.resize(rowBytes * static_cast<size_t>(underBox_.y1 - underBox_.y0 + 1));
      uint8_t* to = under_.data();
      for (int y = underBox_.y0; y <= underBox_.y1; ++y, to += rowBytes)
        std::memcpy(to, pixels + (static_cast<size_t>(y) * width_ + underBox_.x0) * 4, rowBytes);
      Draw(*composite_, *cursor_);
      cursorDrawn_ = true;
    }
  }
  return composite_;
}

// CatchUp() also takes the cursor off, so it stays out of the base; cursor_ itself remains set and
// shows again at the next composite().
void PaintCanvas::Bake() {
  if (pending_.empty() && compositeFresh_) return;
  CatchUp();
  base_->mutablePixels() = composite_->pixels();
  pending_.clear();
  drawn_ = 0;
}

// Inclusive box of canvas texels the action can touch, with one texel added to its half extents;
// empty for non-finite input.
PaintCanvas::TexelBox PaintCanvas::Bounds(const PaintAction& action) const {
  Vector2 c;
  float ex = 0, ey = 0;
  if (const auto* dab = std::get_if<BrushDab>(&action)) {
    c = UvToTexel(dab->uv);
    ex = ey = dab->size * 0.5f + 1;
  } else {
    const auto& stamp = std::get<DecalStamp>(action);
    const Texture2D* picture = stamp.decal.get();
    const float hw = stamp.size * 0.5f;
    const float hh = picture ? hw * static_cast<float>(picture->height()) /
                                   static_cast<float>(std::max(1, picture->width()))
                             : hw;
    const float rad = stamp.rotation * Mathf::Deg2Rad;
    const float cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    c = UvToTexel(stamp.uv);
    ex = cs * hw + sn * hh + 1;
    ey = sn * hw + cs * hh + 1;
  }
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(ex) || !std::isfinite(ey) ||
      !(ex > 0) || !(ey > 0))
    return {};
  // Clamped as floats first: a cursor far off the canvas must not overflow.
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  TexelBox box;
  // The differing limits make an off-canvas box empty: at width 256, a span of 291 to 309 gives x0
  // = 256 and x1 = 255.
  box.x0 = static_cast<int>(std::clamp(std::floor(c.x - ex), 0.0f, w));
  box.y0 = static_cast<int>(std::clamp(std::floor(c.y - ey), 0.0f, h));
  box.x1 = static_cast<int>(std::clamp(std::ceil(c.x + ex), -1.0f, w - 1));
  box.y1 = static_cast<int>(std::clamp(std::ceil(c.y + ey), -1.0f, h - 1));
  return box;
}

Vector2 PaintCanvas::UvToTexel(Vector2 uv) const {
  // Results are texel edges, not centres: 0.5 on a width of 512 gives 256, the border of texels
  // 255 and 256, hence the + 0.5 in the drawing loops.
  return {uv.x * static_cast<float>(width_), uv.y * static_cast<float>(height_)};
}

float PaintCanvas::CanvasUnitsToTexels(float units, float orthographicSize) const {
  // The negated test also turns away NaN. Otherwise 1 unit at size 2 on a width of 512 gives 1 / 4
  // x 512 = 128 texels.
  if (!(orthographicSize > 0)) return 0;
  return units / (2 * orthographicSize) * static_cast<float>(width_);
}

void PaintCanvas::Draw(Texture2D& target, const PaintAction& action) const {
  uint8_t* pixels = target.mutablePixels().data();
  if (const auto* dab = std::get_if<BrushDab>(&action)) {
    DrawDab(pixels, *dab);
  } else {
    DrawDecal(pixels, std::get<DecalStamp>(action));
  }
}

void PaintCanvas::DrawDab(uint8_t* pixels, const BrushDab& dab) const {
  const float r = dab.size * 0.5f;
  const float alpha = std::clamp(dab.color.a * dab.opacity, 0.0f, 1.0f);
  if (!(r > 0) || alpha <= 0) return;
  const Vector2 c = UvToTexel(dab.uv);
  const uint32_t cr = ToByte(dab.color.r), cg = ToByte(dab.color.g), cb = ToByte(dab.color.b);
  // Hard edges are smoothed over one texel at the rim.
  const float outer = dab.soft ? r : r + 0.5f;
  // A hard dab of radius 8 is full up to 7.5 and fades out at 8.5, so a texel centre at exactly 8
  // gets half weight.
  const float inner = dab.soft ? 0 : std::max(0.0f, r - 0.5f);
  const float outer2 = outer * outer, inner2 = inner * inner, invR2 = 1 / (r * r);
  const uint32_t full = static_cast<uint32_t>(alpha * 255 + 0.5f);
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y - outer)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(c.y + outer)));
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - c.y;
    const float span2 = outer2 - dy * dy;
    if (span2 <= 0) continue;
    const float span = std::sqrt(span2);
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - span)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(c.x + span)));
    uint8_t* row = pixels + static_cast<size_t>(y) * width_ * 4;
    auto edge = [&](int x) {
      const float dx = static_cast<float>(x) + 0.5f - c.x;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= outer2) return;
      uint32_t a;
      if (dab.soft) {
        // Squared falloff without a square root: halfway out, t = 1 - 0.25 = 0.75 and the weight
        // is 0.5625 of alpha.
        const float t = 1 - d2 * invR2;
        a = static_cast<uint32_t>(t * t * alpha * 255 + 0.5f);
      } else if (d2 <= inner2) {
        a = full;
      } else {
        a = static_cast<uint32_t>(std::min(1.0f, outer - std::sqrt(d2)) * alpha * 255 + 0.5f);
      }
      if (a > 0) BlendPixel(row + x * 4, cr, cg, cb, a);
    };
    // A hard dab is one weight across the inside of each row: a plain loop
    // the compiler vectorises; only the rim texels need their own weight.
    int in0 = x1 + 1, in1 = x1;
    const float inner2Row = inner2 - dy * dy;
    if (!dab.soft && inner2Row > 0) {
      const float half = std::sqrt(inner2Row);
      // First and last texels whose centres lie in the full-weight circle: with c.x = 10 and half
      // = 3.2 the run is 7 to 12.
      in0 = std::max(x0, static_cast<int>(std::ceil(c.x - half - 0.5f)));
      in1 = std::min(x1, static_cast<int>(std::floor(c.x + half - 0.5f)));
      // An empty run is written as in0 = x1 + 1, so the first edge loop takes the whole row and
      // the last one nothing.
      if (in0 > in1) in0 = x1 + 1, in1 = x1;
    }
    for (int x = x0; x < in0; ++x) edge(x);
    // For a dab left of the canvas x1, and so in0, can be negative; the clamp keeps it from
    // becoming a huge size_t offset, and no loop runs then.
    uint8_t* p = row + static_cast<size_t>(std::max(in0, 0)) * 4;
    for (int x = in0; x <= in1; ++x, p += 4) BlendPixel(p, cr, cg, cb, full);
    for (int x = in1 + 1; x <= x1; ++x) edge(x);
  }
}

void PaintCanvas::DrawDecal(uint8_t* pixels, const DecalStamp& stamp) const {
  const Texture2D* picture = stamp.decal.get();
  const float opacity = std::clamp(stamp.opacity * stamp.tint.a, 0.0f, 1.0f);
  const float hw = stamp.size * 0.5f;
  if (!(hw > 0) || opacity <= 0) return;
  const float hh =
      picture ? hw * static_cast<float>(picture->height()) / static_cast<float>(picture->width())
              : hw;
  const Vector2 c = UvToTexel(stamp.uv);
  const float rad = stamp.rotation * Mathf::Deg2Rad;
  const float cs = std::cos(rad), sn = std::sin(rad);
  // Half extents of the turned rectangle's bounding box: 32 by 16 turned 90 degrees gives 16 by
  // 32.
  const float ex = std::fabs(cs) * hw + std::fabs(sn) * hh;
  const float ey = std::fabs(sn) * hw + std::fabs(cs) * hh;
  const int x0 = std::max(0, static_cast<int>(std::floor(c.x - ex)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(c.x + ex)));
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y - ey)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(c.y + ey)));
  if (x0 > x1 || y0 > y1) return;

  const uint32_t tr = ToByte(stamp.tint.r), tg = ToByte(stamp.tint.g), tb = ToByte(stamp.tint.b);
  const uint32_t op = ToByte(opacity);
  if (!picture) {
    // A solid sheet: one colour, one weight.
    for (int y = y0; y <= y1; ++y) {
      const float py = static_cast<float>(y) + 0.5f - c.y;
      uint8_t* row = pixels + static_cast<size_t>(y) * width_ * 4;
      const float px0 = static_cast<float>(x0) + 0.5f - c.x;
      float lx = px0 * cs + py * sn, ly = -px0 * sn + py * cs;
      for (int x = x0; x <= x1; ++x, lx += cs, ly -= sn)
        if (lx >= -hw && lx < hw && ly >= -hh && ly < hh) BlendPixel(row + x * 4, tr, tg, tb, op);
    }
    return;
  }

  const int pw = picture->width(), ph = picture->height();
  const uint8_t* src = picture->pixels().data();
  // The picture is sampled bilinearly in 16.16 fixed point: g = the sample
  // point + half a texel, inside the stamp exactly when 0 <= g < size.
  const float su = static_cast<float>(pw) / (2 * hw), sv = static_cast<float>(ph) / (2 * hh);
  const int64_t limitX = static_cast<int64_t>(pw) << 16, limitY = static_cast<int64_t>(ph) << 16;
  const int64_t stepX = std::llround(cs * su * 65536), stepY = std::llround(-sn * sv * 65536);
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f - c.y;
    uint8_t* row = pixels + static_cast<size_t>(y) * width_ * 4;
    const float px0 = static_cast<float>(x0) + 0.5f - c.x;
    // Into the stamp's frame: turn back by its rotation, one step per texel.
    int64_t gx = std::llround(((px0 * cs + py * sn) + hw) * su * 65536);
    int64_t gy = std::llround(((-px0 * sn + py * cs) + hh) * sv * 65536);
    for (int x = x0; x <= x1; ++x, gx += stepX, gy += stepY) {
      if (gx < 0 || gx >= limitX || gy < 0 || gy >= limitY) continue;
      // Back by half a texel, so whole numbers fall on texel centres. At gx = 0, ix is -1 and wx
      // is 128; the clamps below then make both columns 0.
      const int64_t fx = gx - 32768, fy = gy - 32768;
      const int ix = static_cast<int>(fx >> 16), iy = static_cast<int>(fy >> 16);
      const uint32_t wx = static_cast<uint32_t>(fx >> 8) & 255,
                     wy = static_cast<uint32_t>(fy >> 8) & 255;
      const int xa = std::max(ix, 0), xb = std::min(ix + 1, pw - 1);
      const int ya = std::max(iy, 0), yb = std::min(iy + 1, ph - 1);
      const uint8_t* p00 = src + (static_cast<size_t>(ya) * pw + xa) * 4;
      const uint8_t* p10 = src + (static_cast<size_t>(ya) * pw + xb) * 4;
      const uint8_t* p01 = src + (static_cast<size_t>(yb) * pw + xa) * 4;
      const uint8_t* p11 = src + (static_cast<size_t>(yb) * pw + xb) * 4;
      auto lerp2 = [&](uint32_t a00, uint32_t a10, uint32_t a01, uint32_t a11) {
        const uint32_t top = (a00 * (256 - wx) + a10 * wx) >> 8;
        const uint32_t bottom = (a01 * (256 - wx) + a11 * wx) >> 8;
        return (top * (256 - wy) + bottom * wy) >> 8;
      };
      const uint32_t a = lerp2(p00[3], p10[3], p01[3], p11[3]);
      if (a == 0) continue;
      const uint32_t weight = Div255(a * op);
      if (weight == 0) continue;
      // Colour weighted by alpha, so see-through texels (often black) leave
      // no dark fringe around the picture; then back to plain colour.
      auto colour = [&](int k, uint32_t tint) {
        const uint32_t premul = lerp2(p00[k] * p00[3], p10[k] * p10[3], p01[k] * p01[3],
                                      p11[k] * p11[3]);  // colour x alpha, 0..65025
        // a is nonzero here. Truncation can push the quotient over: opaque white halfway to clear
        // black gives 32512 / 127 = 256, so it is capped at 255.
        return Div255(std::min<uint32_t>(255, premul / a) * tint);
      };
      BlendPixel(row + x * 4, colour(0, tr), colour(1, tg), colour(2, tb), weight);
    }
  }
}

}  // namespace vantrel
