/*
 * Carries a panel from its first frame through repeated showings and hidings. Awake finds the
 * canvas groups that the fades work on and asks for the screen inset, and Start lets the panel
 * wire itself before its buttons pop in. Showing and hiding share a counter and a flag, from which
 * the end of a slide-out tells whether it still applies. Once a button has popped in, ButtonAnime
 * takes over its scale.
 */
#include "frontend/base_panel.h"

#include "frontend/ad_show.h"
#include "frontend/bk_music.h"
#include "platform/services/ad_service.h"
#include "platform/ui/tween.h"

namespace vantrel {

void BasePanel::Awake() {
  // A group assigned beforehand is kept; otherwise one is found or added, on the panel itself here
  // and on its first child below.
  if (!panelCanvasGroup) {
    auto* group = GetComponent<CanvasGroup>();
    panelCanvasGroup = group ? group : gameObject().AddComponent<CanvasGroup>();
  }
  if (!canvasGroup && transform().childCount() > 0) {
    GameObject& first = transform().GetChild(0)->gameObject();
    auto* group = first.GetComponent<CanvasGroup>();
    canvasGroup = group ? group : first.AddComponent<CanvasGroup>();
  }
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
  // The answer comes on a later frame; with the panel as owner it is dropped if the panel is gone,
  // so the captured pointer is not used then.
  AdShow::ChannelInfo([this](const ChannelObj& channel) { ApplySafeArea(channel.safeSize); }, this);
}

void BasePanel::ApplySafeArea(int size) {
  RectTransform* form = formTransForm.get();
  if (!form) return;
  // The inset applies to a form that stretches along that axis (its offsets
  // are its margins). A fixed-size centred form has its size in its
  // offsets: insetting those would collapse it, and it stands clear of the
  // screen's edges anyway.
  const bool stretchesX = form->anchorMin.x != form->anchorMax.x;
  const bool stretchesY = form->anchorMin.y != form->anchorMax.y;
  if (IsPortrait) {
    // Inset from the top: the upper offset goes down, as the landscape
    // offsets go inwards.
    hight = size;
    if (!stretchesY) return;
    form->setOffsetMax({0, static_cast<float>(-size)});
    form->setOffsetMin({0, 0});
  } else {
    width = size;
    if (!stretchesX) return;
    // With size 40 the right edge moves to -40 and the left to 40, so both sides are inset;
    // portrait lowers only the top, by 40.
    form->setOffsetMax({static_cast<float>(-size), 0});
    form->setOffsetMin({static_cast<float>(size), 0});
  }
}

void BasePanel::Start() {
  Init();
  ButtonsAnime();
}

void BasePanel::StopAnimations() {
  if (RectTransform* form = formTransForm.get()) Tweens::Kill(form->transform());
  if (CanvasGroup* g = canvasGroup.get()) Tweens::Kill(*g);
  if (CanvasGroup* g = panelCanvasGroup.get()) Tweens::Kill(*g);
}

void BasePanel::BeginShowing() {
  ++showCount_;
  hiding_ = false;
  StopAnimations();
}

void BasePanel::PanelFadeIn() {
  BeginShowing();
  gameObject().SetActive(true);
  if (CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
  if (CanvasGroup* g = panelCanvasGroup.get()) g->alpha = 0;
  if (RectTransform* form = formTransForm.get()) {
    Transform& t = form->transform();
    t.setLocalPosition(Vector3::zero());
    Tweens::Scale(t, 1.5f, 0.2f).SetUpdate(true);
    Tweens::Scale(t, 0.8f, 0.15f).SetUpdate(true);
    Tweens::Scale(t, 1.0f, 0.1f).SetUpdate(true);
    // The sequence ends last (0.32 s), so the form rests at scale 1.
    Sequence seq;
    seq.Append(Tweens::Scale(t, 1.5f, 0.1f))
        .Append(Tweens::Scale(t, 0.8f, 0.12f))
        .Append(Tweens::Scale(t, 1.0f, 0.1f));
    seq.SetUpdate(true);
  }
  if (CanvasGroup* g = canvasGroup.get()) Tweens::Fade(*g, 1, 0.3f).SetUpdate(true);
  if (CanvasGroup* g = panelCanvasGroup.get()) Tweens::Fade(*g, 1, 0.3f).SetUpdate(true);
}

void BasePanel::HidePanel(std::function<void()> cellBack) {
  PanelFadeOut();
  // The callback can be stored after the slide-out has started because it is read only when the
  // sequence completes.
  hideCellBack = std::move(cellBack);
}

void BasePanel::PanelFadeOut() {
  hiding_ = true;
  StopAnimations();
  if (CanvasGroup* g = canvasGroup.get()) g->alpha = 1;
  if (RectTransform* form = formTransForm.get()) {
    Transform& t = form->transform();
    t.setLocalPosition(Vector3::zero());
    Tweens::LocalMoveY(t, -1100, 0.5f).SetEase(Ease::OutQuint).SetUpdate(true);
    t.setLocalScale(Vector3::one());
    Tweens::Scale(t, 0.0f, 0.3f).SetUpdate(true);
  }
  const int showing = showCount_;
  // Take hide, show, hide: the first slide-out captured count 1 and the second 2, so a late first
  // finish returns. After two hides in one showing, the first finish clears the flag and the
  // second returns.
  auto finish = [this, showing] {
    // A new showing during the slide-out keeps the panel.
    if (showCount_ != showing || !hiding_) return;
    hiding_ = false;
    gameObject().SetActive(false);
    if (hideCellBack) {
      // The member is emptied before the call, so the callback may start another hide whose own
      // callback is not lost.
      auto done = std::move(hideCellBack);
      hideCellBack = nullptr;
      done();
    }
  };
  Sequence seq;
  if (CanvasGroup* g = canvasGroup.get()) seq.Append(Tweens::Fade(*g, 0, 0.5f));
  if (CanvasGroup* g = panelCanvasGroup.get()) {
    Tween last = Tweens::Fade(*g, 0, 0.5f);
    // Joined, the two fades run together and the finish comes after 0.5 s; appended, they would
    // take 1 s.
    if (canvasGroup) {
      seq.Join(last);
    } else {
      seq.Append(last);
    }
  }
  if (!canvasGroup && !panelCanvasGroup) seq.AppendInterval(0.5f);
  seq.SetUpdate(true);
  seq.OnComplete(finish);
}

void BasePanel::ButtonsAnime() {
  if (buttons.empty() || !OpenButtnAnime) return;
  for (auto& ref : buttons) {
    GameObject* button = ref.get();
    if (!button) continue;
    button->transform().setLocalScale(Vector3::zero());
    Ref<GameObject> keep(button);
    Tweens::Scale(button->transform(), 1.0f, fadeTime)
        .SetEase(Ease::OutBounce)
        .SetUpdate(true)
        .OnComplete([keep] {
          // ButtonAnime is added only now because its Start takes the current scale as the base,
          // which would be too small during the pop-in. The Ref covers a button destroyed
          // meanwhile.
          if (GameObject* b = keep.get())
            if (!b->GetComponent<ButtonAnime>()) b->AddComponent<ButtonAnime>();
        });
  }
}

void BasePanel::ClickSound() { BKMusic::PlaySound("Sounds/Button"); }

void BasePanel::WireButton(const Ref<Button>& button, std::function<void()> action, bool sound) {
  if (Button* b = button.get())
    b->onClick.AddListener([action = std::move(action), sound] {
      if (sound) ClickSound();
      if (action) action();
    });
}

// ---------------------------------------------------------------- ButtonAnime

void ButtonAnime::Start() { BaseScale = transform().localScale(); }

void ButtonAnime::Grow() {
  // The target comes from BaseScale and not from the current scale, so entering and then pressing
  // both aim at 1.15 times the base and do not add up.
  Tweens::Kill(transform());
  Tweens::Scale(transform(), BaseScale * Rate, btnTime).SetEase(Ease::OutBounce).SetUpdate(true);
}

void ButtonAnime::Shrink() {
  Tweens::Kill(transform());
  Tweens::Scale(transform(), BaseScale, btnTime).SetEase(Ease::OutBounce).SetUpdate(true);
}

}  // namespace vantrel
