/*
 * Checks the shared object that keeps coins, stamina, a level and a time string, caching each in
 * memory over PlayerPrefs. The tests change a value through the manager or write the store
 * directly, then compare getter and store to tell which of the two answered. ResetInstance drops
 * the cached values but leaves the store, so a read after it shows what was really saved. Around
 * that core come the arithmetic rules: a ceiling for timed refills only, no floor for coins, and
 * saturation at the int32 limits.
 */
#include "state/brawn_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/store/preferences.h"
#include "state/config.h"

namespace vantrel {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class BrawnManagerTest : public ::testing::Test {
 protected:
  // Asks for the instance on each call instead of keeping a reference, so code after ResetInstance
  // works on the new object.
  BrawnManager& bm() { return BrawnManager::instance(); }
};

TEST_F(BrawnManagerTest, OneInstanceUntilReset) {
  BrawnManager& first = bm();
  EXPECT_EQ(&first, &bm());
  first.tempLevelId = 7;
  first.SetCoins(50);
  // The level id of 7 lives only in the object and falls back to 1, while the coins were saved and
  // survive.
  BrawnManager::ResetInstance();
  EXPECT_EQ(bm().tempLevelId, 1);
  EXPECT_EQ(bm().BrawnsMax, 10);
  EXPECT_EQ(bm().BrawnsTime, 300);
  EXPECT_EQ(bm().Coins(), 50);  // read back from the store
}

TEST_F(BrawnManagerTest, AZeroBalanceIsReadFromTheStoreOnEveryAccess) {
  EXPECT_EQ(bm().Coins(), 0);
  // Zero is the mark for a balance that is not loaded, so the read above cached nothing useful and
  // this write is still picked up. Once 70 has been read, the cache answers.
  PlayerPrefs::SetInt("PoliceCarCoins", 70);  // another writer
  EXPECT_EQ(bm().Coins(), 70);
  // A non-zero balance is cached: later outside writes are not seen.
  PlayerPrefs::SetInt("PoliceCarCoins", 90);
  EXPECT_EQ(bm().Coins(), 70);
}

TEST_F(BrawnManagerTest, EachValueUsesItsStartValueAsTheNotLoadedMark) {
  // Levels: the cached 1 means "not loaded", so an empty store gives 0.
  EXPECT_EQ(bm().Levels(), 0);
  EXPECT_EQ(bm().Brawns(), 0);
  EXPECT_EQ(bm().GetBrawnsTime(), "");

  // Starts again with nothing cached, so the getters below take their values from the store.
  BrawnManager::ResetInstance();
  PlayerPrefs::SetInt("PoliceCarLevels", 1);
  PlayerPrefs::SetInt("PoliceCarBrawns", 4);
  PlayerPrefs::SetString("PoliceCarBrawnsTime", "stamp");
  EXPECT_EQ(bm().Levels(), 1);
  EXPECT_EQ(bm().Brawns(), 4);
  EXPECT_EQ(bm().GetBrawnsTime(), "stamp");
  PlayerPrefs::SetInt("PoliceCarLevels", 5);
  PlayerPrefs::SetInt("PoliceCarBrawns", 6);
  PlayerPrefs::SetString("PoliceCarBrawnsTime", "later");
  EXPECT_EQ(bm().Levels(), 5);  // 1 is the mark: read again
  EXPECT_EQ(bm().Brawns(), 4);  // 4 is cached
  EXPECT_EQ(bm().GetBrawnsTime(), "stamp");

  // Stamina -1 stored is indistinguishable from "not loaded" and re-read.
  BrawnManager::ResetInstance();
  // Here the stored value equals the mark itself, so the getter returns it correctly but goes back
  // to the store next time and finds the 3.
  PlayerPrefs::SetInt("PoliceCarBrawns", -1);
  EXPECT_EQ(bm().Brawns(), -1);
  PlayerPrefs::SetInt("PoliceCarBrawns", 3);
  EXPECT_EQ(bm().Brawns(), 3);
}

// A refill is taken whole or not at all. 8 + 2 reaches 10 and counts, but 9 + 2 would be 11, so
// the value stays 9 and is not topped up to 10. A start of 12 is likewise left alone, not cut
// down. The extreme rows show that the sum must not wrap: 5 plus the int32 maximum is refused, and
// the minimum less 1 stays at the minimum.
TEST_F(BrawnManagerTest, TimeRefillNeverPassesTheCeiling) {
  const struct {
    int32_t start, add, expected;
  } cases[] = {{9, 2, 9},  {8, 2, 10},  {10, 0, 10}, {10, 1, 10},      {0, 10, 10},
               {0, 11, 0}, {12, 1, 12}, {3, -2, 1},  {kMin, -1, kMin}, {5, kMax, 5}};
  for (const auto& c : cases) {
    bm().SetBrawns(c.start);
    bm().AddBrawnByTime(c.add);
    EXPECT_EQ(bm().Brawns(), c.expected) << c.start << " + " << c.add;
    // The default of -99 is no expected result, so a missing key cannot pass as a match.
    EXPECT_EQ(PlayerPrefs::GetInt("PoliceCarBrawns", -99), c.expected);
  }
}

TEST_F(BrawnManagerTest, RewardsAndLevelsHaveNoCeiling) {
  bm().SetBrawns(5);
  bm().AddBrawns(10);
  EXPECT_EQ(bm().Brawns(), 15);
  bm().SetLevels(24);
  bm().NextLevel();
  EXPECT_EQ(bm().Levels(), 25);
  EXPECT_EQ(PlayerPrefs::GetInt("PoliceCarLevels"), 25);
  // From an empty store the first level step goes from 0 to 1.
  PlayerPrefs::ResetInMemory();
  // Both resets are needed: clearing the store alone would leave level 25 cached in the manager.
  // The step then counts from the stored 0, not from the start value 1, and so gives 1 instead of
  // 2.
  BrawnManager::ResetInstance();
  bm().NextLevel();
  EXPECT_EQ(PlayerPrefs::GetInt("PoliceCarLevels"), 1);
}

TEST_F(BrawnManagerTest, TheConfigCopyOfTheBalanceFollowsEveryChange) {
  // The steps build on each other and must keep this order: 500, then 500 + 12 = 512, then 512 -
  // 100 = 412.
  const struct {
    std::function<void()> change;
    int32_t balance;
  } steps[] = {{[&] { bm().SetCoins(500); }, 500},
               {[&] { bm().AddCoins(12); }, 512},
               {[&] { bm().DelCoins(100); }, 412}};
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(Config::COINS, step.balance);
    EXPECT_EQ(Config::COINS, bm().Coins());
  }
}

TEST_F(BrawnManagerTest, DelCoinsMayGoBelowZero) {
  bm().SetCoins(100);
  // The manager does not check whether the price can be paid. A caller that must not overdraw has
  // to compare the balance first.
  bm().DelCoins(300);
  EXPECT_EQ(bm().Coins(), -200);
  EXPECT_EQ(PlayerPrefs::GetInt("PoliceCarCoins"), -200);
}

TEST_F(BrawnManagerTest, ArithmeticSaturatesAtTheInt32Limits) {
  // Each run sets its own start value, so the rows do not depend on each other, and read picks the
  // getter for the value that was changed.
  const struct {
    const char* what;
    std::function<void(BrawnManager&)> run;
    std::function<int32_t(BrawnManager&)> read;
    int32_t expected;
  } cases[] = {
      {"AddCoins(max) at 10",
       [](BrawnManager& b) {
         b.SetCoins(10);
         b.AddCoins(kMax);
       },
       [](BrawnManager& b) { return b.Coins(); }, kMax},
      {"AddCoins(min) at -10",
       [](BrawnManager& b) {
         b.SetCoins(-10);
         b.AddCoins(kMin);
       },
       [](BrawnManager& b) { return b.Coins(); }, kMin},
      {"DelCoins(max) at -10",
       [](BrawnManager& b) {
         b.SetCoins(-10);
         b.DelCoins(kMax);
       },
       [](BrawnManager& b) { return b.Coins(); }, kMin},
      {"DelCoins(min) at 10",
       [](BrawnManager& b) {
         b.SetCoins(10);
         b.DelCoins(kMin);
       },
       [](BrawnManager& b) { return b.Coins(); }, kMax},
      {"DelCoins(min) at 0",
       [](BrawnManager& b) {
         b.SetCoins(0);
         // Taking away the minimum means adding 2147483648, one more than int32 can hold. Negating
         // the argument in 32 bits would already overflow, and this row catches that even with a
         // balance of 0.
         b.DelCoins(kMin);
       },
       [](BrawnManager& b) { return b.Coins(); }, kMax},
      {"AddBrawns(max) at 5",
       [](BrawnManager& b) {
         b.SetBrawns(5);
         b.AddBrawns(kMax);
       },
       [](BrawnManager& b) { return b.Brawns(); }, kMax},
      {"AddBrawns(min) at -5",
       [](BrawnManager& b) {
         b.SetBrawns(-5);
         b.AddBrawns(kMin);
       },
       [](BrawnManager& b) { return b.Brawns(); }, kMin},
      {"NextLevel at max",
       [](BrawnManager& b) {
         b.SetLevels(kMax);
         b.NextLevel();
       },
       [](BrawnManager& b) { return b.Levels(); }, kMax},
  };
  for (const auto& c : cases) {
    c.run(bm());
    EXPECT_EQ(c.read(bm()), c.expected) << c.what;
  }
}

TEST_F(BrawnManagerTest, EveryChangeIsSavedAtOnce) {
  // The order matters, because the totals at the end come from the whole chain: coins 42 + 8 - 20
  // = 30, stamina 3 + 2 + 12 = 17 and level 6 + 1 = 7. The refill of 2 is accepted because 5 is
  // below the ceiling.
  const struct {
    const char* what;
    std::function<void(BrawnManager&)> change;
    const char* key;
  } cases[] = {
      {"SetCoins", [](BrawnManager& b) { b.SetCoins(42); }, "PoliceCarCoins"},
      {"AddCoins", [](BrawnManager& b) { b.AddCoins(8); }, "PoliceCarCoins"},
      {"DelCoins", [](BrawnManager& b) { b.DelCoins(20); }, "PoliceCarCoins"},
      {"SetBrawns", [](BrawnManager& b) { b.SetBrawns(3); }, "PoliceCarBrawns"},
      {"AddBrawnByTime", [](BrawnManager& b) { b.AddBrawnByTime(2); }, "PoliceCarBrawns"},
      {"AddBrawns", [](BrawnManager& b) { b.AddBrawns(12); }, "PoliceCarBrawns"},
      {"SetLevels", [](BrawnManager& b) { b.SetLevels(6); }, "PoliceCarLevels"},
      {"NextLevel", [](BrawnManager& b) { b.NextLevel(); }, "PoliceCarLevels"},
      {"SetGetBrawnsTime", [](BrawnManager& b) { b.SetGetBrawnsTime("2026-01-02 03:04"); },
       "PoliceCarBrawnsTime"},
  };
  for (const auto& c : cases) {
    c.change(bm());
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges()) << c.what;
    // A call that wrote nothing would leave no unsaved changes either, so the key has to be there
    // as well.
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.what;
  }
  // The store now holds what the getters report.
  BrawnManager::ResetInstance();
  EXPECT_EQ(bm().Coins(), 30);
  EXPECT_EQ(bm().Brawns(), 17);
  EXPECT_EQ(bm().Levels(), 7);
  EXPECT_EQ(bm().GetBrawnsTime(), "2026-01-02 03:04");
}

}  // namespace
}  // namespace vantrel
