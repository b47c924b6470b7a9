// ColorPicker: the colour wheel of the paint view. A press (and a drag
// while held) picks the colour under the pointer from the wheel's picture;
// a pointer outside the circle picks at 0.98 of the radius in the same
// direction, and the marker follows the pick.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

namespace vantrel {

class Texture2D;

class ColorPicker : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IDragHandler {
 public:
  // The pixel scale of the wheel's picture (its colours are laid out on
  // 0..kPictureScale in both directions).
  static constexpr float kPictureScale = 280;

  bool isSelecting = false;
  Ref<GameObject> pickerObj;
  Ref<Image> imgColorPick;
  Ref<RectTransform> thisRect;
  Vector3 sizeColorPickBigDIV2;
  Ref<Canvas> myCanvas;
  // Where a picked colour goes: the paint menu's brush colour.
  std::function<void(Color)> SetColorPick;
  // The last colour picked, if any.
  std::optional<Color> picked;

  struct Pick {
    Vector2 marker;  // screen pixels
    int px = 0, py = 0;
  };
  // The pick for a pointer at `pointer` on a wheel whose lower-left corner
  // is `corner` and whose half size is `half` (screen pixels), on a picture
  // of `width` x `height`; none for a wheel of no size.
  static std::optional<Pick> PickAt(Vector2 pointer, Vector2 corner, float half, int width,
                                    int height);

  void OnClickDown();
  void OnClickUp() { isSelecting = false; }
  void OnGetColor(Vector2 pointer);

  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData&) override { OnClickUp(); }
  void OnDrag(const PointerEventData& e) override;

 private:
  Vector2 lastPointer_;
};

}  // namespace vantrel
