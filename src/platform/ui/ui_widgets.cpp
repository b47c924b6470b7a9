// Graphics and controls of the retained-mode UI.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace vantrel {

// Builds draw commands for images and texts and turns pointer events into button clicks, toggle
// changes and slider values. Each AppendDraw takes its corners from FillCorners and folds the
// alpha it is given into a copy of the colour, leaving the component unchanged. The controls
// receive their events even while disabled by a group, so each handler asks IsInteractable()
// first.
void Graphic::FillCorners(UIDrawCommand& cmd) const {
  cmd.source = &gameObject();
  if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    rt->GetWorldCorners(cmd.corners);
    if (Canvas* c = rt->canvas()) cmd.pixelsPerUnit = c->scaleFactor();
  }
}

void Image::AppendDraw(UIDrawList& list, float alpha) const {
  UIDrawCommand cmd;
  cmd.kind = UIDrawCommand::Kind::Image;
  FillCorners(cmd);
  cmd.color = color;
  cmd.color.a *= alpha;
  cmd.sprite = sprite;
  if (sprite && sprite->texture) {
    const float tw = static_cast<float>(sprite->texture->width());
    const float th = static_cast<float>(sprite->texture->height());
    // Pixels become fractions of the texture: a sprite at x 128, 64 wide, in a texture 256 wide
    // gets uv x 0.5 and width 0.25.
    cmd.uv = Rect(sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw,
                  sprite->rect.height / th);
  }
  if (type == Type::Filled) {
    cmd.filled = true;
    cmd.fillMethod = static_cast<int>(fillMethod);
    cmd.fillOrigin = fillOrigin;
    cmd.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    cmd.fillClockwise = fillClockwise;
    // An empty fill shows nothing, so no command is added.
    if (cmd.fillAmount <= 0) return;
  }
  list.push_back(std::move(cmd));
}

void RawImage::AppendDraw(UIDrawList& list, float alpha) const {
  UIDrawCommand cmd;
  cmd.kind = UIDrawCommand::Kind::Image;
  FillCorners(cmd);
  cmd.color = color;
  cmd.color.a *= alpha;
  cmd.texture = texture;
  cmd.uv = uvRect;
  list.push_back(std::move(cmd));
}

void Text::AppendDraw(UIDrawList& list, float alpha) const {
  if (text.empty()) return;
  UIDrawCommand cmd;
  cmd.kind = UIDrawCommand::Kind::Text;
  FillCorners(cmd);
  Color base = color;
  base.a *= alpha;
  cmd.color = base;
  cmd.alignment = alignment;
  if (richText) {
    // The faded base colour goes into the parser, because each run carries its own colour.
    cmd.runs = ParseRichText(text, base, fontSize, fontStyle);
  } else {
    TextRun run{text, base, fontSize,
                fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic,
                fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic};
    cmd.runs.push_back(run);
  }
  list.push_back(std::move(cmd));
}

std::string Text::plainText() const {
  if (!richText) return text;
  std::string out;
  // Uses the same parser as drawing, so tags that would be drawn literally are kept here too.
  for (const TextRun& run : ParseRichText(text, color, fontSize, fontStyle)) out += run.text;
  return out;
}

// ---------------------------------------------------------------- controls

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupInteractable(gameObject());
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Toggle::setIsOn(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  // Done even when the state is unchanged, which brings the graphic back in line; the event is
  // raised only on a change.
  if (GameObject* g = graphic.get()) g->SetActive(on);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::Start() {
  if (GameObject* g = graphic.get()) g->SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) setIsOn(!isOn_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works for a reversed range: from 10 down to 0, value 5 gives -5 / -10 = 0.5.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValue(float v, bool notify) {
  if (!std::isfinite(v)) return;
  // std::clamp needs its lower bound first, hence the ordering of a possibly reversed range.
  float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) clamped = std::round(clamped);
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  // Raised last, so listeners see the new value and fill. Dragging on past an end clamps to the
  // same value and raises nothing.
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = normalizedValue();
  }
}

void Slider::SetFromScreen(Vector2 p) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Affine2D inverse;
  if (!rt->LocalToScreen().Invert(inverse)) return;
  const Vector2 local = inverse.Apply(p);
  const Rect r = rt->rect();
  if (r.width <= 0) return;
  // With width 200 and pivot.x 0.5, local x 50 lies 150 from the left edge, so t is 0.75; a range
  // of 0 to 10 gives 7.5.
  const float t = std::clamp((local.x - r.xMin()) / r.width, 0.0f, 1.0f);
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromScreen(e.position);
}

}  // namespace vantrel
