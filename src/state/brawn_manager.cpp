/*
 * Keeps coins, stamina, the refill stamp and levels as cached copies of stored preferences.
 * Getters fill a cache that still holds its mark; changes go to the cache and then straight to the
 * store. Operations that add or subtract call the getter first, since the mark is not a real
 * balance.
 */
#include "state/brawn_manager.h"

#include <limits>
#include <memory>

#include "platform/store/preferences.h"
#include "state/config.h"

namespace vantrel {

namespace {

// The second operand is 64 bits wide so that DelCoins can pass any negated amount; 2147483647 plus
// 1 stays 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

std::unique_ptr<BrawnManager>& InstanceSlot() {
  static std::unique_ptr<BrawnManager> slot;
  return slot;
}

}  // namespace

BrawnManager& BrawnManager::instance() {
  std::unique_ptr<BrawnManager>& slot = InstanceSlot();
  // Plain new, because std::make_unique cannot reach the private constructor.
  if (!slot) slot.reset(new BrawnManager());
  return *slot;
}

void BrawnManager::ResetInstance() { InstanceSlot().reset(); }

void BrawnManager::StoreInt(const std::string& key, int32_t value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

int32_t BrawnManager::Coins() {
  if (coins_ == kCoinsNotLoaded) coins_ = PlayerPrefs::GetInt(CoinsPPName, 0);
  return coins_;
}

void BrawnManager::SetCoins(int32_t value) {
  coins_ = value;
  StoreCoins();
}

void BrawnManager::AddCoins(int32_t amount) {
  coins_ = SaturatingAdd(Coins(), amount);
  StoreCoins();
}

void BrawnManager::DelCoins(int32_t amount) {
  // Widened before negation, as the lowest int32 has no positive counterpart in 32 bits.
  coins_ = SaturatingAdd(Coins(), -static_cast<int64_t>(amount));
  StoreCoins();
}

void BrawnManager::StoreCoins() {
  StoreInt(CoinsPPName, coins_);
  // One balance: the copy that the panels and the achievements read follows
  // every change, free-ride drift coins included.
  Config::COINS = coins_;
}

int32_t BrawnManager::Brawns() {
  if (brawns_ == kBrawnsNotLoaded) brawns_ = PlayerPrefs::GetInt(BrawnsPPName, 0);
  return brawns_;
}

void BrawnManager::SetBrawns(int32_t value) {
  brawns_ = value;
  StoreInt(BrawnsPPName, brawns_);
}

void BrawnManager::AddBrawnByTime(int32_t amount) {
  // With BrawnsMax 10, 9 plus 1 is stored and 9 plus 2 is dropped. The call to Brawns() also loads
  // brawns_ for the addition below.
  if (static_cast<int64_t>(Brawns()) + amount > BrawnsMax) return;
  brawns_ = SaturatingAdd(brawns_, amount);
  StoreInt(BrawnsPPName, brawns_);
}

void BrawnManager::AddBrawns(int32_t amount) {
  brawns_ = SaturatingAdd(Brawns(), amount);
  StoreInt(BrawnsPPName, brawns_);
}

const std::string& BrawnManager::GetBrawnsTime() {
  if (getBrawnsTime_.empty()) getBrawnsTime_ = PlayerPrefs::GetString(BrawnsTimePPName, "");
  return getBrawnsTime_;
}

void BrawnManager::SetGetBrawnsTime(const std::string& stamp) {
  getBrawnsTime_ = stamp;
  PlayerPrefs::SetString(BrawnsTimePPName, getBrawnsTime_);
  PlayerPrefs::Save();
}

int32_t BrawnManager::Levels() {
  if (levels_ == kLevelsNotLoaded) levels_ = PlayerPrefs::GetInt(levelSaveName, 0);
  return levels_;
}

void BrawnManager::SetLevels(int32_t value) {
  levels_ = value;
  StoreInt(levelSaveName, levels_);
}

void BrawnManager::NextLevel() {
  // With nothing stored, Levels() yields 0 and this stores 1, not the mark plus 1.
  levels_ = SaturatingAdd(Levels(), 1);
  StoreInt(levelSaveName, levels_);
}

}  // namespace vantrel
