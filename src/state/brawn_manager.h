// BrawnManager: the persisted coin balance, stamina ("brawns"), stamina
// refill stamp and unlocked level count of the front end.
//
// One object for the whole run, created on first use. Each value is cached
// and loaded lazily from the preference store; the cache's start value marks
// "not loaded yet" (coins 0, stamina -1, stamp "", levels 1), so a stored
// value equal to the mark is simply read again on the next access and a
// change made to the store behind our back is then seen at once. Every
// setter and every changing operation writes its key and saves the store
// immediately, so a purchase or reward survives a crash right after it.
//
// Arithmetic saturates at the limits of int32 instead of wrapping round.
// DelCoins has no floor at 0: callers compare the balance with the price
// before buying.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "state/pref_keys.h"

namespace vantrel {

class BrawnManager {
 public:
  // The single instance, created on first use.
  static BrawnManager& instance();
  // Drops the instance so that the next instance() starts with empty caches
  // (tests). References obtained before are invalid afterwards.
  static void ResetInstance();

  int32_t Coins();
  void SetCoins(int32_t value);
  void AddCoins(int32_t amount);
  void DelCoins(int32_t amount);

  int32_t Brawns();
  void SetBrawns(int32_t value);
  // Adds `amount` only when the result stays within BrawnsMax; otherwise
  // changes nothing at all (the part that would fit is not added either).
  void AddBrawnByTime(int32_t amount);
  // Adds `amount` with no ceiling.
  void AddBrawns(int32_t amount);

  // Local date-time text of the last stamina refill; "" when never set.
  const std::string& GetBrawnsTime();
  void SetGetBrawnsTime(const std::string& stamp);

  int32_t Levels();
  void SetLevels(int32_t value);
  // One more unlocked level; nothing caps it.
  void NextLevel();

  const std::string CoinsPPName = PrefKeys::kPoliceCarCoins;
  const std::string BrawnsPPName = PrefKeys::kPoliceCarBrawns;
  // Stamina ceiling of the time refill and of the home display.
  int32_t BrawnsMax = 10;
  // Seconds per stamina point of time refill.
  int32_t BrawnsTime = 300;
  // Seconds elapsed since the refill stamp, as last measured by the home
  // panel (written there, not read).
  double nextGetBrawnsTime = 0.0;
  const std::string BrawnsTimePPName = PrefKeys::kPoliceCarBrawnsTime;
  // The level to play next; not persisted.
  int32_t tempLevelId = 1;
  const std::string levelSaveName = PrefKeys::kPoliceCarLevels;

 private:
  BrawnManager() = default;

  void StoreInt(const std::string& key, int32_t value);
  void StoreCoins();

  static constexpr int32_t kCoinsNotLoaded = 0;
  static constexpr int32_t kBrawnsNotLoaded = -1;
  static constexpr int32_t kLevelsNotLoaded = 1;

  int32_t coins_ = kCoinsNotLoaded;
  int32_t brawns_ = kBrawnsNotLoaded;
  std::string getBrawnsTime_;
  int32_t levels_ = kLevelsNotLoaded;
};

}  // namespace vantrel
