// Layout of the retained-mode UI: rectangles, canvases and groups.
#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace vantrel {

// Turns anchors, offsets and pivots into rectangles and screen transforms, fits canvases to the
// screen and combines the settings of nested groups. Layout results are not cached: rect() and
// LocalToScreen() climb through the parents until a canvas, or an object with no parent rectangle,
// supplies the base, so a changed anchor shows in the next call. Hit tests run the same transform
// backwards. The group functions walk the parent chain from the object upwards.
Affine2D Affine2D::Then(const Affine2D& m) const {
  // The result applies m first and this transform second, so a chain of Then calls reads from the
  // outermost space inwards.
  return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
          b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

// A collapsed transform, such as one with scale 0, returns false and leaves out untouched. Pass an
// object other than this one as out, since its fields are written while a to d are still being
// read.
bool Affine2D::Invert(Affine2D& out) const {
  const float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

Affine2D Affine2D::Rotate(float radians) {
  const float cs = std::cos(radians), sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

// ---------------------------------------------------------------- RectTransform

Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
          anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and keeps the upper-right one: with pivot.x 0.5, raising the left
// offset by 10 takes 10 off the width and moves anchoredPosition.x by 5, so offsetMax stays the
// same.
void RectTransform::setOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += Vector2(offset.x * (1 - pivot.x), offset.y * (1 - pivot.y));
}

void RectTransform::setOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += Vector2(offset.x * pivot.x, offset.y * pivot.y);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotPoint) {
  // Anchors that meet in one point span nothing, so sizeDelta is then the full size.
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotPoint;
}

RectTransform* RectTransform::parentRect() const {
  // A canvas ends the climb even when it has a parent, because its rectangle comes from the
  // screen.
  if (gameObject().GetComponent<Canvas>()) return nullptr;
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

namespace {
// The parent's rectangle relative to its pivot; the canvas root's rectangle
// starts at its lower-left corner.
Rect ParentLocalRect(const RectTransform& rt) {
  if (RectTransform* parent = rt.parentRect()) return parent->rect();
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// Where the pivot sits in the parent's space, from the anchors.
Vector2 PivotInParent(const RectTransform& rt, const Rect& parent, Vector2& size) {
  const Vector2 aMin(parent.x + parent.width * rt.anchorMin.x,
                     parent.y + parent.height * rt.anchorMin.y);
  const Vector2 aMax(parent.x + parent.width * rt.anchorMax.x,
                     parent.y + parent.height * rt.anchorMax.y);
  // In a parent 200 wide, anchors 0 and 1 with sizeDelta.x -20 give a width of 180; with pivot.x
  // 0.5 the pivot lies 100 from the parent's left edge, plus anchoredPosition.x.
  size = (aMax - aMin) + rt.sizeDelta;
  return {aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
          aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
}

// The animation part of the Transform: offset, turn about Z and scale.
Affine2D TransformPart(const Transform& t) {
  const Vector3 offset = t.localPosition();
  const Vector3 scale = t.localScale();
  // The turn about Z is read from where the rotation takes the X axis, so no Euler angles are
  // needed.
  const Vector3 right = t.localRotation() * Vector3::right();
  const float angle = std::atan2(right.y, right.x);
  // Scale acts first, then the turn, then the offset. Since rect() puts the origin at the pivot,
  // both scale and turn happen about the pivot.
  return Affine2D::Translate({offset.x, offset.y})
      .Then(Affine2D::Rotate(angle))
      .Then(Affine2D::Scale({scale.x, scale.y}));
}
}  // namespace

Rect RectTransform::rect() const {
  if (auto* c = gameObject().GetComponent<Canvas>()) {
    const Vector2 s = c->size();
    return Rect(0, 0, s.x, s.y);
  }
  Vector2 size;
  PivotInParent(*this, ParentLocalRect(*this), size);
  return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Affine2D RectTransform::LocalToScreen() const {
  if (auto* c = gameObject().GetComponent<Canvas>()) {
    const float sf = c->scaleFactor();
    // Only the scale factor counts here; the anchors and the Transform of the canvas object itself
    // play no part.
    return Affine2D::Scale({sf, sf});
  }
  RectTransform* parent = parentRect();
  const Affine2D parentToScreen = parent ? parent->LocalToScreen() : Affine2D{};
  Vector2 size;
  const Vector2 pivotPos = PivotInParent(*this, ParentLocalRect(*this), size);
  return parentToScreen.Then(Affine2D::Translate(pivotPos)).Then(TransformPart(transform()));
}

void RectTransform::GetWorldCorners(Vector2 out[4]) const {
  const Rect r = rect();
  const Affine2D m = LocalToScreen();
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

Vector2 RectTransform::ScreenCenter() const {
  Vector2 c[4];
  GetWorldCorners(c);
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  Affine2D inverse;
  // Taking the point into local space lets a turned or scaled rectangle be tested as an upright
  // one, edges included. A rectangle scaled to nothing cannot be hit.
  if (!LocalToScreen().Invert(inverse)) return false;
  const Vector2 local = inverse.Apply(p);
  const Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// ---------------------------------------------------------------- Canvas

void Canvas::Awake() {
  // A canvas is what the pointer routing serves: make sure it listens.
  EventSystem::current();
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
}

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(std::max(1, Screen::width()));
  const float h = static_cast<float>(std::max(1, Screen::height()));
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blending the logarithms makes doubling and halving weigh the same. With reference 800x600 on a
  // 1600x600 screen the width asks for 2 and the height for 1; a match of 0.5 gives 2^0.5, about
  // 1.41.
  const float logW = std::log2(w / referenceResolution.x);
  const float logH = std::log2(h / referenceResolution.y);
  return std::pow(2.0f, logW + (logH - logW) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

Vector2 Canvas::size() const {
  const float sf = scaleFactor();
  return {static_cast<float>(Screen::width()) / sf, static_cast<float>(Screen::height()) / sf};
}

std::vector<Canvas*> ActiveCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    // A canvas inside another canvas draws with its parent's tree.
    bool nested = false;
    for (Transform* t = c->transform().parent(); t; t = t->parent())
      if (t->gameObject().GetComponent<Canvas>()) nested = true;
    if (!nested && c->isActiveAndEnabled()) roots.push_back(c);
  }
  // The stable sort keeps canvases of equal sortingOrder in the order they were found. RaycastTop
  // walks the resulting targets backwards, so the last canvas is hit first.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// ---------------------------------------------------------------- groups

float GroupAlpha(const GameObject& go) {
  float alpha = 1;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      alpha *= g->alpha;
      // The group's own alpha is already multiplied in; only what lies above it is cut off.
      if (g->ignoreParentGroups) return alpha;
    }
  }
  return alpha;
}

bool GroupInteractable(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Checked before ignoreParentGroups, so a group can shut out its parents' refusal but not
      // its own.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool GroupBlocksRaycasts(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  if (go) {
    go->setLayer(5);
    go->AddComponent<RectTransform>();
  }
  return go;
}

}  // namespace vantrel
