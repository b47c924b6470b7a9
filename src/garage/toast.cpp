#include "garage/toast.h"

#include "platform/core/time.h"
#include "state/config.h"

namespace vantrel {

void Toast::Awake() {
  if (!toastText) toastText = gameObject().GetComponentInChildren<Text>(true);
  Config::myToast = this;
  count = 0;
  gameObject().SetActive(false);
}

void Toast::showToast(const std::string& msg) {
  if (Text* t = toastText.get()) t->text = msg;
  count = kShowSeconds;
  gameObject().SetActive(true);
}

void Toast::Update() {
  if (count <= 0) return;
  count -= Time::deltaTime();
  if (count <= 0) {
    count = 0;
    gameObject().SetActive(false);
  }
}

}  // namespace vantrel
