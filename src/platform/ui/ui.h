// The retained-mode UI toolkit: canvases, layout rectangles, images, texts,
// buttons, sliders, toggles, group opacity, pointer events and a draw list.
//
// Layout: a Canvas object is the root of a UI tree. Its rectangle covers the
// screen in canvas units (screen pixels divided by the canvas scale factor).
// Every element has a RectTransform that places it in its parent's rectangle
// by anchors, pivot, anchored position and size. The object's Transform adds
// to that an animation offset (localPosition x, y), a scale (localScale x, y)
// and a turn (localRotation about Z), all about the pivot; tweens animate
// those. Screen positions have their origin at the bottom left.
//
// Drawing: the canvases draw in sorting order, then creation order; within
// a canvas, parents before children and siblings in order, so later
// siblings draw on top. BuildUIDrawList produces what a back end renders.
//
// Events: the EventSystem (an engine service) turns this frame's touches
// into pointer down, up, enter, exit, drag and click on the topmost raycast
// target, before Update. Handlers are found from the hit object upwards.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/texture.h"
#include "platform/ui/text_style.h"

namespace vantrel {

class Engine;

// A list of listeners, as buttons and sliders offer. Listeners added while
// it fires wait for the next time; removed ones do not run.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  uint64_t AddListener(Listener fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(uint64_t id) {
    for (auto& [lid, fn] : listeners_)
      if (lid == id) fn = nullptr;
  }
  void RemoveAllListeners() {
    for (auto& [lid, fn] : listeners_) fn = nullptr;
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& [lid, fn] : listeners_) n += fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      auto fn = listeners_[i].second;  // a listener may remove itself
      if (fn) fn(args...);
    }
    std::erase_if(listeners_, [](const auto& l) { return !l.second; });
  }

 private:
  std::vector<std::pair<uint64_t, Listener>> listeners_;
  uint64_t nextId_ = 1;
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2D Then(const Affine2D& inner) const;  // this ∘ inner
  bool Invert(Affine2D& out) const;
  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotate(float radians);
};

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // The lower-left corner relative to the lower-left anchor, and the
  // upper-right corner relative to the upper-right anchor.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void setOffsetMin(Vector2 v);
  void setOffsetMax(Vector2 v);

  // Fills the parent: anchors 0..1, no offsets.
  void Stretch();
  // Anchored at one point of the parent, with a size.
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotPoint = {0.5f, 0.5f});

  // The rectangle relative to the pivot, in the element's units.
  Rect rect() const;
  // Element space to screen pixels (bottom-left origin).
  Affine2D LocalToScreen() const;
  // Corners in screen pixels: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vector2 out[4]) const;
  Vector2 ScreenCenter() const;
  bool ContainsScreenPoint(Vector2 p) const;

  Canvas* canvas() const;
  RectTransform* parentRect() const;
};

// The root of a UI tree: sizes its rectangle to the screen at a scale
// factor that keeps the reference resolution's layout (matching width and
// height in the proportion `matchWidthOrHeight`, 0 width .. 1 height).
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  float scaleFactor() const;
  Vector2 size() const;  // in canvas units

  void Awake() override;
};

// Group opacity and interaction switch for an object and its children.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Opacity of `go` from the groups above it (including its own).
float GroupAlpha(const GameObject& go);
bool GroupInteractable(const GameObject& go);
bool GroupBlocksRaycasts(const GameObject& go);

struct TextRun {
  std::string text;
  Color color;
  int size = 14;
  bool bold = false;
  bool italic = false;
};

struct UIDrawCommand {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  Vector2 corners[4];            // screen pixels: bottom left, top left, top right, bottom right
  Color color = Color::white();  // alpha already multiplied by the groups
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Texture2D> texture;  // raw images; sprites carry their own
  Rect uv{0, 0, 1, 1};
  // Filled images.
  bool filled = false;
  int fillMethod = 0;  // Image::FillMethod
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  // Texts.
  std::vector<TextRun> runs;
  float pixelsPerUnit = 1;  // font sizes are in canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  const GameObject* source = nullptr;
};

using UIDrawList = std::vector<UIDrawCommand>;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  virtual void AppendDraw(UIDrawList& list, float alpha) const = 0;

 protected:
  void FillCorners(UIDrawCommand& cmd) const;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void AppendDraw(UIDrawList& list, float alpha) const override;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};
  void AppendDraw(UIDrawList& list, float alpha) const override;
};

// A text. `text` is kept as written, rich-text tags included, for scripts;
// drawing parses the tags <color=...>, <size=...>, <b> and <i>.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;

  Text() { raycastTarget = false; }
  void AppendDraw(UIDrawList& list, float alpha) const override;
  // The text without its tags.
  std::string plainText() const;
};

// Splits rich text into runs of one colour, size and style. Colours are
// names (red, orange, yellow, green, blue, white, black, grey, ...) or
// #RRGGBB / #RRGGBBAA. An unknown or unclosed tag is shown as written.
std::vector<TextRun> ParseRichText(const std::string& text, Color baseColor, int baseSize,
                                   FontStyle baseStyle = FontStyle::Normal);
Color ParseColorName(const std::string& name, Color fallback);

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

// A control that can be switched off; it reacts only when interactable,
// active, and every group above it is interactable.
class Selectable : public Component {
 public:
  bool interactable = true;
  bool IsInteractable() const;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  void OnPointerClick(const PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<GameObject> graphic;  // shown while on
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on, bool notify = true);
  void OnPointerClick(const PointerEventData& e) override;
  void Start() override;

 private:
  bool isOn_ = true;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;  // its right anchor follows the value
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v, bool notify = true);
  float normalizedValue() const;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  void SetFromScreen(Vector2 p);
  void UpdateVisuals();
  float value_ = 0;
};

// Pointer routing and the current selection; one per engine.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine);
  static EventSystem* current();  // of the current engine, created on first use

  // The topmost active raycast target under a screen point, or null.
  GameObject* RaycastTop(Vector2 screenPoint) const;
  // Whether a pointer (the mouse or a touch) at this screen point would
  // reach a live widget that takes pointer input: a button, toggle or slider
  // that is interactable (and every group above it), or any other pointer
  // handler. Plain pictures and texts, and widgets hidden under one that
  // catches rays, do not count. Lets a 3D view ignore presses meant for the
  // interface over it.
  bool IsPointerOverInteractable(Vector2 screenPoint) const;
  // The same for a touch of this frame; false when that finger is not down.
  bool IsPointerOverInteractable(int fingerId) const;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  void Process();  // this frame's touches; run before Update

 private:
  struct Pointer {
    Ref<GameObject> hover;
    Ref<GameObject> press;  // received the down (or would take the click)
    Ref<GameObject> click;  // would receive the click
    Ref<GameObject> drag;
    Vector2 pressPosition;
    Vector2 lastPosition;
  };
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
};

// Every active canvas of the current engine, in drawing order.
std::vector<Canvas*> ActiveCanvases();
// The draw list of every canvas, in drawing order.
UIDrawList BuildUIDrawList();
// The software back end: draws the list into `target` (quads filled with
// their colour, textures sampled nearest, texts as translucent bars). It
// needs no window; tests and screenshots of headless runs use it.
void RasterizeUIDrawList(const UIDrawList& list, Texture2D& target);

// A helper for content code: creates a UI object with a RectTransform.
GameObject* CreateUIObject(const std::string& name, Transform* parent);

}  // namespace vantrel
