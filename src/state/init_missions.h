// InitMissions: builds the campaign's mission catalogue.
//
// 24 drift-track missions: eight tracks visited in the same order in three
// tiers of rising difficulty; only the third tier has car damage.
#pragma once

namespace vantrel {

class InitMissions {
 public:
  InitMissions() = delete;

  // Builds Config::AllMissions afresh (creating the list when there is
  // none, emptying it otherwise), so calling it again still leaves exactly
  // 24 records. Track names follow LanguageManager::mLanguage at the time of
  // the call: Chinese for 1, English for any other value.
  static void setAllMissions();
};

}  // namespace vantrel
