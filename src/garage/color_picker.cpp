#include "garage/color_picker.h"

#include <algorithm>

#include "platform/render/texture.h"

namespace vantrel {

std::optional<ColorPicker::Pick> ColorPicker::PickAt(Vector2 pointer, Vector2 corner, float half,
                                                     int width, int height) {
  // A wheel not laid out yet (or squeezed to nothing) has no colour to give.
  if (!(half > 0) || width <= 0 || height <= 0) return std::nullopt;
  Vector2 offset = pointer - corner - Vector2(half, half);
  if (offset.magnitude() > half) offset = offset.normalized() * (0.98f * half);
  Pick pick;
  pick.marker = corner + Vector2(half, half) + offset;
  const float u = (offset.x / half + 1) * 0.5f;
  const float v = (offset.y / half + 1) * 0.5f;
  // The picture may be smaller than the scale the wheel's layout assumes:
  // the index stays on it.
  pick.px = std::clamp(Mathf::RoundToInt(u * kPictureScale), 0, width - 1);
  pick.py = std::clamp(Mathf::RoundToInt(v * kPictureScale), 0, height - 1);
  return pick;
}

void ColorPicker::Start() {
  if (!imgColorPick) imgColorPick = GetComponent<Image>();
  if (!thisRect) thisRect = GetComponent<RectTransform>();
  if (!myCanvas)
    if (GameObject* canvas = GameObject::Find("Canvas")) myCanvas = canvas->GetComponent<Canvas>();
}

void ColorPicker::OnPointerDown(const PointerEventData& e) {
  lastPointer_ = e.position;
  OnClickDown();
}

void ColorPicker::OnDrag(const PointerEventData& e) {
  lastPointer_ = e.position;
  if (isSelecting) OnGetColor(e.position);
}

void ColorPicker::OnClickDown() {
  isSelecting = true;
  OnGetColor(lastPointer_);
}

void ColorPicker::OnGetColor(Vector2 pointer) {
  RectTransform* rect = thisRect.get();
  const Image* image = imgColorPick.get();
  if (!rect || !image || !image->sprite || !image->sprite->texture) return;
  const Texture2D& picture = *image->sprite->texture;
  const Canvas* canvas = myCanvas.get();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const float half = rect->rect().width * scale * 0.5f;
  sizeColorPickBigDIV2 = {half, half, 0};
  Vector2 corners[4];
  rect->GetWorldCorners(corners);
  const std::optional<Pick> pick =
      PickAt(pointer, corners[0], half, picture.width(), picture.height());
  if (!pick) return;
  if (GameObject* marker = pickerObj.get())
    if (auto* markerRect = marker->GetComponent<RectTransform>()) {
      // The marker is a child of the wheel: its position is relative to the
      // wheel's centre, in the wheel's own units.
      const Vector2 fromCentre = (pick->marker - corners[0] - Vector2(half, half)) / scale;
      markerRect->anchoredPosition = fromCentre;
    }
  picked = picture.GetPixel(pick->px, pick->py);
  if (SetColorPick) SetColorPick(*picked);
}

}  // namespace vantrel
