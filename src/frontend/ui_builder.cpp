/*
 * Puts together the pieces that panels are made of, as objects with a RectTransform and the
 * components they need. MakeImage and MakeLabel are the base: buttons and the slider start from an
 * image, and a bilingual label from a plain one. Positions count from the centre of the parent,
 * and the rounded and round backgrounds are the shared pictures of GeneratedSprite.
 */
#include "frontend/ui_builder.h"

#include "frontend/sprites.h"
#include "state/language_manager.h"

namespace vantrel::ui {

namespace {
// The callers use the result unchecked, so the object must carry a RectTransform; here each one
// was made by CreateUIObject.
RectTransform* Rect(GameObject* go) { return go->GetComponent<RectTransform>(); }
}  // namespace

PanelParts MakePanel(const std::string& name, Vector2 formSize, Color backdrop, Color form) {
  PanelParts parts;
  parts.root = CreateUIObject(name, nullptr);
  Rect(parts.root)->Stretch();
  auto* dim = parts.root->AddComponent<Image>();
  dim->color = backdrop;
  parts.root->AddComponent<CanvasGroup>();
  parts.form = CreateUIObject("form", &parts.root->transform());
  Rect(parts.form)->Place({0.5f, 0.5f}, {0, 0}, formSize);
  auto* frame = parts.form->AddComponent<Image>();
  frame->color = form;
  frame->sprite = GeneratedSprite("panel");
  // A group of its own, so that the form can be faded apart from the backdrop.
  parts.form->AddComponent<CanvasGroup>();
  return parts;
}

GameObject* MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                      Color color, const std::string& sprite) {
  GameObject* go = CreateUIObject(name, parent);
  Rect(go)->Place({0.5f, 0.5f}, position, size);
  auto* image = go->AddComponent<Image>();
  image->color = color;
  // An empty name leaves the image without a picture, while an unknown one would get the plain
  // white square.
  if (!sprite.empty()) image->sprite = GeneratedSprite(sprite);
  return go;
}

Text* MakeLabel(Transform* parent, const std::string& name, const std::string& text,
                Vector2 position, Vector2 size, int fontSize, TextAnchor alignment, Color color) {
  GameObject* go = CreateUIObject(name, parent);
  Rect(go)->Place({0.5f, 0.5f}, position, size);
  auto* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  return label;
}

Text* MakeBilingualLabel(Transform* parent, const std::string& name, const std::string& chinese,
                         const std::string& english, Vector2 position, Vector2 size, int fontSize,
                         TextAnchor alignment, Color color) {
  Text* label = MakeLabel(parent, name, LanguageManager::Pick(chinese, english), position, size,
                          fontSize, alignment, color);
  auto* language = label->gameObject().AddComponent<LanguageTextComponent>();
  language->mText = label;
  language->chinese = chinese;
  language->english = english;
  return label;
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& chinese,
                   const std::string& english, Vector2 position, Vector2 size, Color color,
                   int fontSize) {
  GameObject* go = MakeImage(parent, name, position, size, color, "panel");
  auto* button = go->AddComponent<Button>();
  Text* label =
      MakeBilingualLabel(&go->transform(), "Text", chinese, english, {0, 0}, size, fontSize);
  Rect(&label->gameObject())->Stretch();
  return button;
}

Button* MakeCloseButton(Transform* form, const std::string& name, Vector2 formSize) {
  // The centre lies 10 units inside the form's top right corner, so the button sticks out past it:
  // on a 600 by 400 form it sits at (290, 190) and reaches 22 units beyond the right edge.
  GameObject* go =
      MakeImage(form, name, {formSize.x / 2 - 10, formSize.y / 2 - 10}, {64, 64}, kRed, "circle");
  auto* button = go->AddComponent<Button>();
  Text* label = MakeLabel(&go->transform(), "Text", "X", {0, 0}, {64, 64}, 32);
  Rect(&label->gameObject())->Stretch();
  return button;
}

Slider* MakeSlider(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                   Color fill) {
  GameObject* go = MakeImage(parent, name, position, size, kGrey, "panel");
  auto* slider = go->AddComponent<Slider>();
  GameObject* bar = CreateUIObject("Fill", &go->transform());
  auto* rt = Rect(bar);
  rt->Stretch();
  // Both anchors now lie on the left edge, so the bar starts with no width but full height. This
  // has to follow Stretch, which would widen it again.
  rt->anchorMax = {0, 1};
  auto* image = bar->AddComponent<Image>();
  image->color = fill;
  image->sprite = GeneratedSprite("panel");
  image->raycastTarget = false;
  slider->fillRect = rt;
  return slider;
}

// Searches depth first: a child's whole subtree is looked through before its next sibling, and the
// first match wins, even if a later sibling of the same name lies nearer the root. The root's own
// name is not tested, and a destroyed child is passed over with all below it.
GameObject* FindDescendant(GameObject& root, const std::string& name) {
  for (Transform* child : root.transform().children()) {
    if (child->gameObject().destroyed()) continue;
    if (child->name() == name) return &child->gameObject();
    if (GameObject* found = FindDescendant(child->gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace vantrel::ui
