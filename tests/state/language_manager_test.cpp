/*
 * Checks how the start language is picked: an explicit choice first, then the locale variables in
 * a fixed order. LanguageFromLocale turns one tag into a language, and ChooseFromDevice decides
 * which tag counts and stores the result in the static mLanguage. The environment belongs to the
 * whole process, so the fixture clears the three variables before each test and puts them back
 * afterwards.
 */
#include "state/language_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vantrel {
namespace {

// Saves the locale variables and clears them, restoring them afterwards.
class LanguageManagerTest : public ::testing::Test {
 protected:
  // The order is the order of precedence, and the table test relies on it when it pairs its three
  // columns with these names by index.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kVariables[i]);
      // The text is copied before unsetenv, because the pointer from getenv may not stay valid
      // once the environment changes.
      if (value) saved_[i] = value;
      unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        // A variable that was not set before must be removed, as a test may have set it. The
        // optional keeps unset apart from set but empty.
        unsetenv(kVariables[i]);
      }
    }
  }

  std::optional<std::string> saved_[3];
};

TEST_F(LanguageManagerTest, AnyZhTagIsChinese) {
  const struct {
    const char* tag;
    int language;
  } cases[] = {
      {"zh", LanguageManager::Chinese},    {"zh_CN.UTF-8", LanguageManager::Chinese},
      {"zh_TW", LanguageManager::Chinese}, {"zh-Hans", LanguageManager::Chinese},
      {"ZH", LanguageManager::Chinese},    {"Zh_hk", LanguageManager::Chinese},
      {"en", LanguageManager::English},    {"en_US.UTF-8", LanguageManager::English},
      {"C", LanguageManager::English},     {"POSIX", LanguageManager::English},
      {"z", LanguageManager::English},     {"", LanguageManager::English},
      {" zh", LanguageManager::English},   {"fr_FR", LanguageManager::English},
  };
  // Only the first two letters count, in either case, and whatever follows them is ignored.
  // Nothing is trimmed, so a leading space gives English, and a lone z is too short to match.
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageManager::LanguageFromLocale(c.tag), c.language) << '"' << c.tag << '"';
  }
}

TEST_F(LanguageManagerTest, AnExplicitChoiceWinsOverTheEnvironment) {
  // The environment says the opposite of the choice here, so English can only come from the
  // argument.
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  LanguageManager::ChooseFromDevice("en");
  EXPECT_EQ(LanguageManager::mLanguage, LanguageManager::English);
  // With the variable gone, the environment no longer asks for Chinese, so the second choice can't
  // succeed by accident either.
  unsetenv("LC_ALL");
  LanguageManager::ChooseFromDevice("zh");
  EXPECT_EQ(LanguageManager::mLanguage, LanguageManager::Chinese);
}

TEST_F(LanguageManagerTest, TheFirstNonEmptyLocaleVariableDecides) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int language;
  } cases[] = {
      {nullptr, nullptr, nullptr, LanguageManager::English},
      {nullptr, nullptr, "zh_CN.UTF-8", LanguageManager::Chinese},
      {nullptr, "en_GB", "zh_CN.UTF-8", LanguageManager::English},
      {"zh_TW", "en_GB", "en_US", LanguageManager::Chinese},
      {"", "", "zh-Hans", LanguageManager::Chinese},  // empty values are skipped
      {"", "C", "zh_CN", LanguageManager::English},
  };
  // Two rows turn on precedence: en_GB in LC_MESSAGES beats a Chinese LANG, and C counts as a real
  // answer, giving English instead of passing on to LANG.
  for (const auto& c : cases) {
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(kVariables[i], values[i], 1);
      } else {
        // A null column must clear the variable, or the value set by the previous row would still
        // be there.
        unsetenv(kVariables[i]);
      }
    }
    // Subtracting from 1 swaps the codes 0 and 1, so a call that stored nothing would leave the
    // wrong language behind.
    LanguageManager::mLanguage = 1 - c.language;  // make a stale value visible
    LanguageManager::ChooseFromDevice("");
    EXPECT_EQ(LanguageManager::mLanguage, c.language)
        << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace vantrel
