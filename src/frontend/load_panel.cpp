#include "frontend/load_panel.h"

#include <algorithm>

#include "frontend/ad_show.h"
#include "frontend/ui_manager.h"

namespace vantrel {

float NextLoadingValue(float value, float speed) {
  if (!(speed > 0)) speed = 0.1f;
  float next = std::min(1.0f, value + speed);
  if (1.0f - next < 1e-4f) next = 1.0f;
  return next;
}

void LoadPanel::Init() {
  SetProgress(0);
  AdShow::CustomizeImg(
      2,
      [this](std::shared_ptr<Sprite> picture) {
        if (picture && bgImg) bgImg->sprite = picture;
      },
      this);
}

void LoadPanel::GoMain(std::function<void()> action) {
  AdShow::AdLoad();
  // A second loading step while the bar still runs replaces the first one:
  // one fill, one target.
  if (fill_) StopCoroutine(fill_);
  fill_ = StartCoroutine(Fill(std::move(action)));
}

void LoadPanel::ShowPanel() {
  BeginShowing();
  gameObject().SetActive(true);
  // A panel shown again before its slide-out ended still holds a full bar;
  // every showing starts empty so the next fill takes its ten steps.
  SetProgress(0);
}

void LoadPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
}

void LoadPanel::SetProgress(float value) {
  progress_ = value;
  if (Slider* s = slider.get()) s->setValue(value);
}

Routine LoadPanel::Fill(std::function<void()> action) {
  while (progress_ < 1.0f) {
    co_await WaitForSecondsRealtime{kLoadingStepSeconds};
    SetProgress(NextLoadingValue(progress_, speed));
  }
  fill_ = 0;
  if (action) action();
  UIManager::instance().HidePanel<LoadPanel>();
  AdShow::AdLoadEnd();
}

}  // namespace vantrel
