/*
 * Settles the language from an explicit tag or the environment, then lets images and texts pull
 * their own version of it. Setting mLanguage changes nothing on screen by itself: components read
 * it when they awake and again when ApplyToAll runs, which the manager does after a scene load.
 */
#include "state/language_manager.h"

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vantrel {

int LanguageManager::LanguageFromLocale(const std::string& tag) {
  if (tag.size() >= 2 && (tag[0] == 'z' || tag[0] == 'Z') && (tag[1] == 'h' || tag[1] == 'H')) {
    return Chinese;
  }
  return English;
}

void LanguageManager::ChooseFromDevice(const std::string& explicitLanguage) {
  // An explicit tag ends the search even when it is not a known one: "fr" gives English without a
  // look at the environment.
  if (!explicitLanguage.empty()) {
    mLanguage = LanguageFromLocale(explicitLanguage);
    return;
  }
  // The same precedence the C library uses for message catalogues.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, but the first non-empty one decides: LC_ALL=C gives
    // English even when LANG is zh_CN.UTF-8.
    if (value != nullptr && value[0] != '\0') {
      mLanguage = LanguageFromLocale(value);
      return;
    }
  }
  mLanguage = English;
}

void LanguageManager::ApplyToAll() {
  for (auto* image : FindObjectsOfType<LanguageImageComponent>(true)) image->Apply();
  for (auto* text : FindObjectsOfType<LanguageTextComponent>(true)) text->Apply();
}

void LanguageManager::Awake() {
  Object::DontDestroyOnLoad(&gameObject());
  if (Engine* e = Engine::current()) {
    listener_ = e->AddSceneLoadedListener([](const std::string&) {
      Debug::Log(std::string(mLanguage == Chinese ? "Chinese" : "English") +
                 "=======================");
      ApplyToAll();
    });
  }
}

void LanguageManager::OnDestroy() {
  // The callback uses only static members, so without this it would go on running after the
  // component is gone.
  if (Engine* e = Engine::current()) e->RemoveSceneLoadedListener(listener_);
}

void LanguageImageComponent::Apply() {
  Image* image = mImage ? mImage.get() : GetComponent<Image>();
  if (!image) return;
  const auto& sprite =
      LanguageManager::mLanguage == LanguageManager::Chinese ? ChineseSprite : EnglishSprite;
  // With no sprite for the current language, the present picture stays.
  if (sprite) image->sprite = sprite;
}

void LanguageTextComponent::Apply() {
  Text* text = mText ? mText.get() : GetComponent<Text>();
  if (text) text->text = LanguageManager::Pick(chinese, english);
}

}  // namespace vantrel
