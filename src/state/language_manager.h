// LanguageManager: the language of the run, English or Chinese.
//
// The language is chosen once, from the device, before the mission
// catalogue is built; every bilingual text shows its Chinese form exactly
// when mLanguage is Chinese (1). The component (one object that survives
// scene loads) switches every language-dependent image and text after each
// scene load; the parts switch themselves when they are created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

class LanguageManager : public Component {
 public:
  enum Language : int { English = 0, Chinese = 1 };

  static inline int mLanguage = English;

  // Chinese for any tag that starts with "zh" in any letter case
  // ("zh_CN.UTF-8", "zh_TW", "zh-Hans", "ZH"), English for anything else.
  static int LanguageFromLocale(const std::string& tag);

  // Sets mLanguage from `explicitLanguage` ("en", "zh") when it is not
  // empty, otherwise from the first non-empty of the environment variables
  // LC_ALL, LC_MESSAGES and LANG; English when all of them are unset or
  // empty.
  static void ChooseFromDevice(const std::string& explicitLanguage);

  // The text of the current language.
  static const std::string& Pick(const std::string& chinese, const std::string& english) {
    return mLanguage == Chinese ? chinese : english;
  }
  // Switches every language-dependent image and text that is live.
  static void ApplyToAll();

  void Awake() override;
  void OnDestroy() override;

 private:
  uint64_t listener_ = 0;
};

// An image with a picture per language.
class LanguageImageComponent : public Component {
 public:
  Ref<Image> mImage;
  std::shared_ptr<Sprite> ChineseSprite;
  std::shared_ptr<Sprite> EnglishSprite;
  void Apply();
  void Awake() override { Apply(); }
};

// A text with a wording per language.
class LanguageTextComponent : public Component {
 public:
  Ref<Text> mText;
  std::string chinese;
  std::string english;
  void Apply();
  void Awake() override { Apply(); }
};

}  // namespace vantrel
