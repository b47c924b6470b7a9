// Pictures: RGBA textures made by code (gradients, shapes) or decoded from
// files, and sprites that show a part of one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

class Texture2D {
 public:
  Texture2D(int width, int height, const std::string& name = "");
  // A picture painted by code on demand: `paint` fills the pixels (rows
  // from the bottom, RGBA, starting opaque white) the first time anything
  // reads or writes them, so a picture nobody draws costs nothing.
  using Painter = std::function<void(std::vector<uint8_t>& pixels)>;
  Texture2D(int width, int height, const std::string& name, Painter paint);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  // Rows from the bottom, 4 bytes (RGBA) per pixel.
  const std::vector<uint8_t>& pixels() const {
    Realize();
    return pixels_;
  }
  std::vector<uint8_t>& mutablePixels() {
    Realize();
    ++version_;
    return pixels_;
  }
  // Whether the pixels exist yet (false while a painter waits).
  bool painted() const { return !painter_; }
  Color GetPixel(int x, int y) const;  // clamped to the edges
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  // Bumped by every change, so a renderer knows when to upload again.
  uint64_t version() const { return version_; }

 private:
  int width_, height_;
  std::string name_;
  void Realize() const;

  mutable std::vector<uint8_t> pixels_;
  mutable Painter painter_;
  uint64_t version_ = 1;
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;  // may be null: drawn as a plain quad
  Rect rect;                           // the part of the texture, in pixels
  // Above 0: the picture is a plain rounded rectangle (white, so the tint
  // is its colour) whose corner radius is this fraction of half its shorter
  // drawn side. A back end may then draw the shape itself at the drawn
  // size, which keeps its corners smooth however far the picture would
  // have been stretched.
  float cornerRadius = 0;
};

// A sprite showing a whole texture.
std::shared_ptr<Sprite> MakeSprite(const std::string& name, std::shared_ptr<Texture2D> texture);

}  // namespace vantrel
