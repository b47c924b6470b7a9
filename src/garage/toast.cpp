/*
 * Shows one message at a time and hides it when its countdown runs out. Awake must run first,
 * since it registers the toast through which the free function ShowToast finds its target; without
 * one the message is dropped.
 */
#include "garage/toast.h"

#include "platform/core/time.h"
#include "state/config.h"
#include "state/language_manager.h"

namespace vantrel {

void Toast::Awake() {
  if (!toastText) toastText = gameObject().GetComponentInChildren<Text>(true);
  if (!box && toastText) box = &toastText->gameObject();
  Config::myToast = this;
  count = 0;
  if (GameObject* b = box.get()) b->SetActive(false);
}

void Toast::showToast(const std::string& msg) {
  if (Text* t = toastText.get()) t->text = msg;
  count = kShowSeconds;
  if (GameObject* b = box.get()) b->SetActive(true);
}

void Toast::Update() {
  if (count <= 0) return;
  count -= Time::deltaTime();
  // The last frame usually overshoots: 0.01 s left less a 0.016 s frame gives -0.006, which is
  // reset to 0 so that later frames return early.
  if (count <= 0) {
    count = 0;
    if (GameObject* b = box.get()) b->SetActive(false);
  }
}

void ShowToast(const std::string& text) {
  if (Toast* toast = Config::myToast.get()) toast->showToast(text);
}

std::string GarageText(const char* chinese, const char* english) {
  return LanguageManager::mLanguage == LanguageManager::Chinese ? chinese : english;
}

}  // namespace vantrel
