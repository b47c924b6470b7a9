// The painted car body: a canvas texture over a base picture, with the brush
// dabs and decal stamps placed since the last bake on top of it.
//
// Everything works in texture space, the picture an orthographic camera
// looking straight at the canvas would see: a place is a texture coordinate
// (0..1 each way, origin at the lower left, the rows of Texture2D from the
// bottom) such as a ray hit on the body's mesh collider returns, and sizes
// are in texels. Placing is cheap (a record); composite() draws what is still
// pending into the canvas, each action touching only its own square, so the
// same code paints in the window and headless, and a bake folds the pending
// actions into the base for good. A cursor (the picture under the finger)
// shows in the composite but never reaches the base: the texels under it are
// kept aside and put back before anything else is drawn.
//
// Threading: main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace vantrel {

// A round brush mark.
struct BrushDab {
  Vector2 uv;       // centre
  float size = 16;  // diameter, texels
  Color color{1, 1, 1, 1};
  bool soft = false;  // soft: fades from the centre to the rim; hard: solid to the rim
  float opacity = 1;  // times color.a
};

// A picture stamped onto the canvas, alpha-blended. Without a picture it is
// a solid rectangle of `tint` (a one-colour repaint is one large stamp).
struct DecalStamp {
  std::shared_ptr<const Texture2D> decal;
  Vector2 uv;              // centre
  float size = 64;         // width, texels; the height keeps the picture's aspect
  float rotation = 0;      // degrees, counter-clockwise as seen on the canvas
  Color tint{1, 1, 1, 1};  // multiplies the picture
  float opacity = 1;
};

using PaintAction = std::variant<BrushDab, DecalStamp>;

class PaintCanvas {
 public:
  // A canvas of that size over a white base.
  PaintCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // A new base picture (the stock or the saved body texture), resampled to
  // the canvas size when it differs. Pending actions stay pending.
  void SetBase(const Texture2D& picture);
  // What the last bake (or SetBase) left: the picture a save writes.
  const std::shared_ptr<Texture2D>& base() const { return base_; }

  void AddDab(const BrushDab& dab) { Add(dab); }
  void AddDecal(const DecalStamp& stamp) { Add(stamp); }
  void Add(const PaintAction& action);
  // Every action placed since the last bake, oldest first.
  const std::vector<PaintAction>& pending() const { return pending_; }
  size_t pendingCount() const { return pending_.size(); }
  // Changes one pending action (a decal turned or resized after stamping).
  void Replace(size_t index, const PaintAction& action);
  // Takes back the newest `count` pending actions (all when fewer remain).
  void RemoveLast(size_t count);

  // The picture under the finger, drawn on top in composite(), never baked;
  // setting it again moves it.
  void SetCursor(const PaintAction& action);
  void HideCursor();
  bool cursorShown() const { return cursor_.has_value(); }

  // Base plus pending actions (and the cursor), brought up to date first; the texture a
  // renderer shows on the body while painting. Only actions added since the
  // last call are drawn, unless one was taken back or changed.
  const std::shared_ptr<Texture2D>& composite();

  // Folds every pending action into the base and empties the pending list;
  // with nothing pending only the (unchanged) base remains. Actions already
  // drawn into the composite are not drawn again, so a bake after frames
  // that showed the composite costs one copy of the canvas.
  void Bake();

  // Texture coordinate to texel coordinate (0..width, 0..height).
  Vector2 UvToTexel(Vector2 uv) const;
  // A length on the canvas seen by an orthographic camera of that size
  // (half the view's height) to texels: the camera shows the whole canvas,
  // 2 x orthographicSize across.
  float CanvasUnitsToTexels(float units, float orthographicSize) const;

 private:
  struct TexelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
    bool empty() const { return x1 < x0 || y1 < y0; }
  };
  TexelBox Bounds(const PaintAction& action) const;
  void CatchUp();  // composite_ = base_ + every pending action, no cursor
  void LiftCursor();
  void Draw(Texture2D& target, const PaintAction& action) const;
  void DrawDab(uint8_t* pixels, const BrushDab& dab) const;
  void DrawDecal(uint8_t* pixels, const DecalStamp& stamp) const;

  int width_, height_;
  std::shared_ptr<Texture2D> base_;
  std::shared_ptr<Texture2D> composite_;
  std::vector<PaintAction> pending_;
  size_t drawn_ = 0;            // pending actions already in composite_
  bool compositeFresh_ = true;  // composite_ = base_ + the first drawn_ actions
  std::optional<PaintAction> cursor_;
  bool cursorDrawn_ = false;  // composite_ shows cursor_, under_ holds what it covers
  TexelBox underBox_;
  std::vector<uint8_t> under_;
};

}  // namespace vantrel
