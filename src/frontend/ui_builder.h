// Building blocks for the panels' resources: a panel root with its form,
// images, labels (plain or in both languages), buttons and sliders. Every
// widget is named after the panel field it fills, so tests and scripts find
// it by name. Positions are in canvas units (the canvas is 1280 x 720 at
// its reference size), relative to the parent's centre unless an anchor is
// given.
#pragma once

#include <string>

#include "platform/ui/ui.h"

namespace vantrel::ui {

// The palette of the front end.
inline constexpr Color kDim{0, 0, 0, 0.6f};
inline constexpr Color kForm{0.12f, 0.16f, 0.28f, 0.97f};
inline constexpr Color kAccent{0.95f, 0.55f, 0.1f, 1};
inline constexpr Color kBlue{0.2f, 0.45f, 0.9f, 1};
inline constexpr Color kGreen{0.2f, 0.7f, 0.35f, 1};
inline constexpr Color kGrey{0.4f, 0.42f, 0.48f, 1};
inline constexpr Color kRed{0.85f, 0.2f, 0.2f, 1};
inline constexpr Color kText{1, 1, 1, 1};

struct PanelParts {
  GameObject* root = nullptr;  // fills the canvas; carries the panel component
  GameObject* form = nullptr;  // the framed content, the root's first child
};

// A full-screen panel: a dimmed backdrop (a raycast target, so panels under
// it get no touches) and a centred form of `formSize`.
PanelParts MakePanel(const std::string& name, Vector2 formSize = {900, 560}, Color backdrop = kDim,
                     Color form = kForm);

// A panel component T on a new panel, its form wired as the part
// that pops in and slides out; `form` and `root` receive the two objects.
template <class T>
T* MakePanelRoot(const char* name, Vector2 formSize, Transform*& form, GameObject*& root) {
  PanelParts parts = MakePanel(name, formSize);
  auto* panel = parts.root->AddComponent<T>();
  panel->formTransForm = parts.form->GetComponent<RectTransform>();
  form = &parts.form->transform();
  root = parts.root;
  return panel;
}

GameObject* MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                      Color color = Color::white(), const std::string& sprite = "");

Text* MakeLabel(Transform* parent, const std::string& name, const std::string& text,
                Vector2 position, Vector2 size, int fontSize = 28,
                TextAnchor alignment = TextAnchor::MiddleCenter, Color color = kText);

// A label whose wording follows the language of the run.
Text* MakeBilingualLabel(Transform* parent, const std::string& name, const std::string& chinese,
                         const std::string& english, Vector2 position, Vector2 size,
                         int fontSize = 28, TextAnchor alignment = TextAnchor::MiddleCenter,
                         Color color = kText);

// A button with an image and a bilingual label child named "Text".
Button* MakeButton(Transform* parent, const std::string& name, const std::string& chinese,
                   const std::string& english, Vector2 position, Vector2 size,
                   Color color = kAccent, int fontSize = 28);

// A small round close button ("X") at the form's upper right.
Button* MakeCloseButton(Transform* form, const std::string& name, Vector2 formSize);

// A horizontal bar: background, a fill (named "Fill") that follows the value.
Slider* MakeSlider(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                   Color fill = kGreen);

// The first descendant of `root` with that name (depth first), or null.
GameObject* FindDescendant(GameObject& root, const std::string& name);

}  // namespace vantrel::ui
