/*
 * Sets the run's language from an explicit choice or, failing that, from the locale environment
 * variables.
 */
#include "frontend/language_manager.h"

#include <cstdlib>

namespace vantrel {

int LanguageManager::LanguageFromLocale(const std::string& tag) {
  if (tag.size() >= 2 && (tag[0] == 'z' || tag[0] == 'Z') && (tag[1] == 'h' || tag[1] == 'H')) {
    return Chinese;
  }
  return English;
}

void LanguageManager::ChooseFromDevice(const std::string& explicitLanguage) {
  if (!explicitLanguage.empty()) {
    mLanguage = LanguageFromLocale(explicitLanguage);
    return;
  }
  // The same precedence the C library uses for message catalogues.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, but any other value ends the search: LC_ALL=C gives
    // English even when LANG is zh_CN.UTF-8.
    if (value != nullptr && value[0] != '\0') {
      mLanguage = LanguageFromLocale(value);
      return;
    }
  }
  mLanguage = English;
}

}  // namespace vantrel
