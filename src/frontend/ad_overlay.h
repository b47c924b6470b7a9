// The local ad service's face: a rewarded video is a short overlay with a
// countdown and a close control (closing early reports false), alerts are a
// banner over the panels, and the service's own screens are short notes.
// It lives on its own canvas above every panel, all run long.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/schedule.h"
#include "platform/services/ad_service.h"
#include "platform/ui/ui.h"

namespace vantrel {

class AdOverlay : public Component, public AdPresenter {
 public:
  static constexpr float kVideoSeconds = 3.0f;
  static constexpr float kBannerSeconds = 2.5f;

  // Creates the overlay object (once) and installs it in the ad service.
  static AdOverlay* Ensure();

  void ShowRewardedVideo(const std::string& reason, std::function<void(bool)> answer) override;
  void ShowAlert(const std::string& text) override;
  void ShowScreen(const std::string& message) override;

  void Awake() override;
  void OnDestroy() override;

  bool videoShowing() const { return static_cast<bool>(answer_); }

 private:
  Routine Countdown();
  Routine HideBannerLater();
  void CloseVideo(bool watched);
  void Build();

  std::function<void(bool)> answer_;
  uint64_t countdown_ = 0;
  uint64_t bannerTimer_ = 0;
  Ref<GameObject> video_;
  Ref<Text> videoCount_;
  Ref<GameObject> banner_;
  Ref<Text> bannerText_;
};

}  // namespace vantrel
