// The contract and default behaviour of every front-end panel: set-up at
// its first frame, the pop-in and slide-out animations (on unscaled time, so
// they play while the game is paused), the safe-area inset and the pop-in
// of its buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

struct ChannelObj;

class BasePanel : public Component {
 public:
  bool OpenButtnAnime = false;
  float fadeTime = 1.0f;
  Ref<RectTransform> rectTransform;
  Ref<RectTransform> formTransForm;
  bool IsPortrait = false;
  std::vector<Ref<GameObject>> buttons;
  Ref<CanvasGroup> canvasGroup;
  Ref<CanvasGroup> panelCanvasGroup;
  int hight = 0;
  int width = 0;
  std::function<void()> hideCellBack;

  // The panel's type name, the key of the panel manager ("MainPanel").
  virtual const char* typeName() const = 0;

  virtual void Init() {}
  virtual void ShowPanel() { PanelFadeIn(); }
  virtual void HidePanel(std::function<void()> cellBack);

  void PanelFadeIn();
  void PanelFadeOut();
  // Marks the start of a showing (stops a running slide-out); the pop-in
  // does it, and panels that show without the pop-in call it themselves.
  void BeginShowing();
  void ButtonsAnime();

  // Safe-area inset from the channel information.
  void ApplySafeArea(int size);

  void Awake() override;
  // The first-frame step: Init, then the buttons' pop-in.
  void Start() override;

  // Bumped by every showing, so that a slide-out that a new showing
  // interrupted does not finish the panel off.
  int showCount() const { return showCount_; }
  bool hiding() const { return hiding_; }

  // Plays "Sounds/Button", as every button of the front end does.
  static void ClickSound();
  // Adds `action` to the button's clicks, after the click sound unless
  // `sound` is false. A null button is skipped.
  static void WireButton(const Ref<Button>& button, std::function<void()> action,
                         bool sound = true);

 private:
  friend class UIManager;
  void StopAnimations();
  int showCount_ = 0;
  bool hiding_ = false;
};

// Pops a button up while it is pressed or hovered.
class ButtonAnime : public Component,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
 public:
  float Rate = 1.15f;
  float btnTime = 0.25f;
  Vector3 BaseScale = Vector3::one();

  void Start() override;
  void OnPointerEnter(const PointerEventData&) override { Grow(); }
  void OnPointerDown(const PointerEventData&) override { Grow(); }
  void OnPointerExit(const PointerEventData&) override { Shrink(); }
  void OnPointerUp(const PointerEventData&) override { Shrink(); }

 private:
  void Grow();
  void Shrink();
};

}  // namespace vantrel
