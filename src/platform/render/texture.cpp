/*
 * Holds RGBA pictures in memory, one byte per channel, and builds sprites over them. A texture
 * made with a painter allocates no pixels at first; the pixel accessors call Realize before they
 * touch the buffer, and that runs the painter once. Writes also raise version_, while the lazy
 * painting does not.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
uint8_t ToByte(float v) {
  // The negated test also sends NaN to 0, for which lround has no defined result. Between the
  // limits it rounds: 0.5 gives 127.5, stored as 128.
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int width, int height, const std::string& name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(name),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {}

Texture2D::Texture2D(int width, int height, const std::string& name, Painter paint)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(name) {
  if (paint) {
    painter_ = std::move(paint);
  } else {
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  }
}

void Texture2D::Realize() const {
  if (!painter_) return;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  // Taken out of the member before it runs, so a painter that reads this texture finds none
  // waiting and does not start itself again.
  const Painter paint = std::move(painter_);
  painter_ = nullptr;
  paint(pixels_);
}

Color Texture2D::GetPixel(int x, int y) const {
  Realize();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
          pixels_[i + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  // A miss returns before Realize, so it neither paints the picture nor raises the version.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Realize();
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
  ++version_;
}

void Texture2D::Fill(Color c) {
  Realize();
  const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i % 4];
  ++version_;
}

std::shared_ptr<Sprite> MakeSprite(const std::string& name, std::shared_ptr<Texture2D> texture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  if (texture)
    sprite->rect =
        Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  sprite->texture = std::move(texture);
  return sprite;
}

}  // namespace vantrel
