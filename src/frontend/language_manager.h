// LanguageManager: the language of the run, English or Chinese.
//
// The language is chosen once, from the device, before the mission
// catalogue is built; every bilingual text shows its Chinese form exactly
// when mLanguage is Chinese (1). For now this is a plain class holding the
// choice; the component that switches language-dependent images and texts
// after scene loads will be added to it later.
#pragma once

#include <string>

namespace vantrel {

class LanguageManager {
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
};

}  // namespace vantrel
