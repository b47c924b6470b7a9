#include "frontend/start_scene.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/time.h"

namespace vantrel {

void StartScene::Start() {
  Time::setTimeScale(1);
  // The start panel with its bar draws this progress once the panel layer
  // exists; the timing is the bar's own: ten steps of 0.1 s of real time.
  StartCoroutine(Fill());
}

Routine StartScene::Fill() {
  progress_ = 0;
  while (progress_ < 1.0f) {
    co_await WaitForSecondsRealtime{0.1f};
    progress_ = std::min(1.0f, progress_ + 0.1f);
  }
  SceneManager::LoadScene("MainMenu");
}

}  // namespace vantrel
