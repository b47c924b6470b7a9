/*
 * Steps a loading bar up in a coroutine begun by Init and, once it is full, loads the main menu,
 * hides this panel and calls AdShow::AdLoadEnd.
 */
#include "frontend/start_panel.h"

#include "frontend/ad_show.h"
#include "frontend/load_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/scene.h"

namespace vantrel {

void StartPanel::Init() {
  AdShow::AdLoad();
  StartCoroutine(Fill());
  AdShow::CustomizeImg(
      2,
      [this](std::shared_ptr<Sprite> picture) {
        if (picture && bgImg) bgImg->sprite = picture;
      },
      this);
}

void StartPanel::ShowPanel() {
  BeginShowing();
  gameObject().SetActive(true);
  SetProgress(0);
}

void StartPanel::SetProgress(float value) {
  progress_ = value;
  if (Slider* s = slider.get()) s->setValue(value);
}

Routine StartPanel::Fill() {
  while (progress_ < 1.0f) {
    // Real time, so the bar also moves while the time scale is 0.
    co_await WaitForSecondsRealtime{kLoadingStepSeconds};
    SetProgress(NextLoadingValue(progress_, speed));
  }
  SceneManager::LoadScene("MainMenu");
  UIManager::instance().HidePanel<StartPanel>();
  AdShow::AdLoadEnd();
}

}  // namespace vantrel
