/*
 * Presents ads for the ad service: a rewarded video with a countdown, and a banner for alerts and
 * short notes. Awake builds both panels hidden and installs the overlay as presenter; OnDestroy
 * withdraws it. The pending callback in answer_ also marks a video as showing, and both the
 * countdown and the close button end in CloseVideo, which settles it. ShowScreen turns messages
 * into text for ShowAlert, except for the one that quits.
 */
#include "frontend/ad_overlay.h"

#include <cmath>

#include "frontend/ui_builder.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "state/language_manager.h"

namespace vantrel {

AdOverlay* AdOverlay::Ensure() {
  if (auto* existing = FindObjectOfType<AdOverlay>(true)) return existing;
  GameObject* go = CreateUIObject("AdOverlay", nullptr);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->sortingOrder = 100;  // above every panel
  return go->AddComponent<AdOverlay>();
}

void AdOverlay::Awake() {
  Object::DontDestroyOnLoad(&gameObject());
  Build();
  if (Engine* e = Engine::current()) e->service<AdService>().SetPresenter(this);
}

void AdOverlay::OnDestroy() {
  if (Engine* e = Engine::current())
    if (AdService* ads = e->findService<AdService>(); ads && ads->presenter() == this)
      ads->SetPresenter(nullptr);
}

void AdOverlay::Build() {
  Transform* root = &transform();
  // The video: a backdrop that takes every touch, a countdown and a close.
  GameObject* video = CreateUIObject("AdVideo", root);
  video->GetComponent<RectTransform>()->Stretch();
  video->AddComponent<Image>()->color = Color(0, 0, 0, 0.85f);
  ui::MakeBilingualLabel(&video->transform(), "AdVideoTitle", "奖励视频", "Rewarded video", {0, 80},
                         {800, 80}, 48);
  videoCount_ = ui::MakeLabel(&video->transform(), "AdVideoCount", "3", {0, -20}, {400, 120}, 96);
  Button* close = ui::MakeCloseButton(&video->transform(), "AdVideoClose", {1180, 620});
  close->onClick.AddListener([this] { CloseVideo(false); });
  video->SetActive(false);
  video_ = video;

  // The banner: near the top, lets touches through to the panels.
  GameObject* banner = CreateUIObject("AdBanner", root);
  banner->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -70}, {1000, 80});
  auto* back = banner->AddComponent<Image>();
  back->color = Color(0.05f, 0.05f, 0.1f, 0.85f);
  back->raycastTarget = false;
  bannerText_ = ui::MakeLabel(&banner->transform(), "AdBannerText", "", {0, 0}, {980, 70}, 28);
  banner->SetActive(false);
  banner_ = banner;
}

void AdOverlay::ShowRewardedVideo(const std::string&, std::function<void(bool)> answer) {
  // One video at a time: a second request while one shows is turned down.
  if (answer_) {
    answer(false);
    return;
  }
  // The callback must not be empty, since holding one is what marks the video as showing and lets
  // CloseVideo act.
  answer_ = std::move(answer);
  if (GameObject* v = video_.get()) {
    v->SetActive(true);
    v->transform().SetAsLastSibling();
  }
  countdown_ = StartCoroutine(Countdown());
}

// Shows 3, 2, 1 for a length of 3.0 seconds. The cast drops fractions, so 3.9 would also count
// from 3.
Routine AdOverlay::Countdown() {
  // Real time: the video plays while the game is paused.
  for (int left = static_cast<int>(kVideoSeconds); left > 0; --left) {
    if (Text* t = videoCount_.get()) t->text = std::to_string(left);
    co_await WaitForSecondsRealtime{1.0f};
  }
  CloseVideo(true);
}

void AdOverlay::CloseVideo(bool watched) {
  // The countdown and the button can both arrive here; whichever is second finds no callback and
  // does nothing.
  if (!answer_) return;
  auto answer = std::move(answer_);
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly. This happens
  // before the callback runs, so the callback may request another video at once.
  answer_ = nullptr;
  // When watched is true the call comes from the countdown itself, which is about to end and needs
  // no stopping.
  if (!watched && countdown_) StopCoroutine(countdown_);
  countdown_ = 0;
  if (GameObject* v = video_.get()) v->SetActive(false);
  answer(watched);
}

void AdOverlay::ShowAlert(const std::string& text) {
  GameObject* banner = banner_.get();
  if (!banner) return;
  if (Text* t = bannerText_.get()) t->text = text;
  banner->SetActive(true);
  banner->transform().SetAsLastSibling();
  // Each alert gets its full time: one raised 2 seconds after another stays until 4.5, where the
  // old timer would have hidden it at 2.5.
  if (bannerTimer_) StopCoroutine(bannerTimer_);
  bannerTimer_ = StartCoroutine(HideBannerLater());
}

Routine AdOverlay::HideBannerLater() {
  // Real time: an alert on a paused screen must still go away.
  co_await WaitForSecondsRealtime{kBannerSeconds};
  // Forgets the finished timer, so the next alert does not try to stop it.
  bannerTimer_ = 0;
  if (GameObject* b = banner_.get()) b->SetActive(false);
}

void AdOverlay::ShowScreen(const std::string& message) {
  if (message == "ADShowQuit") {
    Application::Quit();
    return;
  }
  std::string text;
  if (message == "YinSiZhengCe") {
    text = LanguageManager::Pick("隐私政策：游戏进度只保存在本设备上。",
                                 "Privacy policy: your progress is kept on this device only.");
  } else if (message == "ADShowMoreExciting") {
    text = LanguageManager::Pick("更多游戏敬请期待！", "More games are on their way!");
  } else if (message == "onLogout") {
    text = LanguageManager::Pick("已退出登录。", "Logged out.");
  } else {
    // A message without a note of its own is shown word for word.
    text = message;
  }
  ShowAlert(text);
}

}  // namespace vantrel
