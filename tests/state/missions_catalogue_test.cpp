/*
 * Checks the mission catalogue that InitMissions::setAllMissions builds into the shared
 * Config::AllMissions. One test compares the records with a table of expected rows; the others
 * cover a second build over a changed list and the choice of track names by language. Names are
 * fixed while the list is built, so a test that needs a given language sets
 * LanguageManager::mLanguage first and builds afterwards. The table test sets no language and
 * relies on the start value giving English names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "state/config.h"
#include "state/init_missions.h"
#include "state/language_manager.h"
#include "state/one_mission.h"

namespace vantrel {
namespace {

struct Expected {
  int spotId;
  const char* english;
  float star1;
  float opt2;
  float opt3;
  int coin;
};

// Id n is row n - 1.
const Expected kExpected[24] = {
    {1, "Docker Track", 1500, 80, 0, 500},    {6, "Home Track", 3600, 110, 0, 500},
    {7, "Forest Track", 4600, 120, 0, 500},   {3, "Mountain Track", 5800, 130, 0, 500},
    {4, "Parking Track", 2400, 105, 0, 500},  {2, "Speed Track", 7500, 160, 0, 1000},
    {8, "Bridge Track", 6000, 155, 0, 1000},  {5, "Church Track", 4300, 110, 0, 1000},
    {1, "Docker Track", 4100, 65, 0, 1000},   {6, "Home Track", 7200, 100, 0, 1000},
    {7, "Forest Track", 7400, 110, 0, 1600},  {3, "Mountain Track", 11500, 120, 0, 1600},
    {4, "Parking Track", 5700, 95, 0, 1600},  {2, "Speed Track", 12400, 150, 0, 1600},
    {8, "Bridge Track", 9500, 145, 0, 1600},  {5, "Church Track", 7500, 100, 0, 2500},
    {1, "Docker Track", 6900, 65, 1, 2500},   {6, "Home Track", 10900, 100, 1, 2500},
    {7, "Forest Track", 10300, 110, 1, 2500}, {3, "Mountain Track", 18100, 120, 1, 2500},
    {4, "Parking Track", 9300, 95, 1, 3500},  {2, "Speed Track", 18700, 150, 1, 3500},
    {8, "Bridge Track", 14300, 145, 1, 3500}, {5, "Church Track", 11800, 100, 1, 3500},
};

TEST(MissionsCatalogueTest, BuildsTheTwentyFourRecordsOfTheCampaign) {
  InitMissions::setAllMissions();
  ASSERT_NE(Config::AllMissions, nullptr);
  ASSERT_EQ(Config::AllMissions->size(), 24u);
  // The table and the list are walked by the same index, so the order of the records is checked as
  // well as their content: index 5 must hold Id 6.
  for (int i = 0; i < 24; ++i) {
    const std::shared_ptr<OneMission>& m = (*Config::AllMissions)[i];
    ASSERT_NE(m, nullptr) << i;
    const Expected& e = kExpected[i];
    SCOPED_TRACE("mission " + std::to_string(i + 1));
    EXPECT_EQ(m->Id, i + 1);
    EXPECT_EQ(m->spotId, e.spotId);
    EXPECT_EQ(m->line1, e.english);
    EXPECT_EQ(m->star1, e.star1);
    EXPECT_EQ(m->opt2, e.opt2);
    EXPECT_EQ(m->opt3, e.opt3);
    EXPECT_EQ(m->coin, e.coin);
    EXPECT_EQ(m->Type, Config::typeTrackDrift);
    EXPECT_EQ(m->star2, 10.0f);
    EXPECT_EQ(m->star3, 20.0f);
    EXPECT_EQ(m->opt1, 1.0f);
    EXPECT_FALSE(m->traffic);
    // The rest keeps the record's constructor values.
    OneMission fresh;
    // Compared with a freshly constructed record rather than with literals, so a changed default
    // in OneMission needs no edit here.
    EXPECT_EQ(m->strType, fresh.strType);
    EXPECT_EQ(m->HasSB, fresh.HasSB);
    EXPECT_EQ(m->TypeSB, fresh.TypeSB);
    EXPECT_EQ(m->starsigne2, "<=");
    EXPECT_EQ(m->starsigne3, "<=");
    EXPECT_EQ(m->line2, "");
    EXPECT_EQ(m->introCam1, "");
  }
}

TEST(MissionsCatalogueTest, RebuildingReplacesTheRecordsInTheSameList) {
  InitMissions::setAllMissions();
  // Holding this pointer keeps the first list alive, so the equality check below cannot pass
  // because a new list reused a freed address.
  const MissionListPtr first = Config::AllMissions;
  (*first)[0]->coin = 1;
  // The extra record makes 25. A rebuild that only appended would give 49, and one that only
  // overwrote the first 24 would leave 25.
  first->push_back(std::make_shared<OneMission>());
  InitMissions::setAllMissions();
  EXPECT_EQ(Config::AllMissions, first);
  ASSERT_EQ(Config::AllMissions->size(), 24u);
  // The value 1 written above must be gone; 500 is the coin value of row 0.
  EXPECT_EQ((*Config::AllMissions)[0]->coin, 500);
}

TEST(MissionsCatalogueTest, TrackNamesFollowTheLanguageAtBuildTime) {
  const struct {
    int language;
    const char* mission6;
    const char* mission1;
  } cases[] = {
      {LanguageManager::Chinese, "急速赛道", "码头赛道"},
      {LanguageManager::English, "Speed Track", "Docker Track"},
      {2, "Speed Track", "Docker Track"},
      {-1, "Speed Track", "Docker Track"},
  };
  // Index 5 is mission 6 at spot 2 and index 0 is mission 1 at spot 1. The bare values 2 and -1
  // must give the English names too.
  for (const auto& c : cases) {
    LanguageManager::mLanguage = c.language;
    InitMissions::setAllMissions();
    EXPECT_EQ((*Config::AllMissions)[5]->line1, c.mission6) << c.language;
    EXPECT_EQ((*Config::AllMissions)[0]->line1, c.mission1) << c.language;
  }
  // A later language change does not rename a built catalogue.
  LanguageManager::mLanguage = LanguageManager::Chinese;
  // The last pass of the loop built with language -1, so the stored name is English and stays so
  // until the next build.
  EXPECT_EQ((*Config::AllMissions)[5]->line1, "Speed Track");
}

TEST(MissionsCatalogueTest, EveryChineseTrackNameMatchesItsSpot) {
  LanguageManager::mLanguage = LanguageManager::Chinese;
  InitMissions::setAllMissions();
  // Indexed by spotId, which runs from 1 to 8, so slot 0 is only filler. Missions 1, 9 and 17
  // share spot 1 and must share its name.
  const char* bySpot[9] = {nullptr,    "码头赛道", "急速赛道", "山地赛道", "公园赛道",
                           "教堂赛道", "城镇赛道", "森林赛道", "大桥赛道"};
  for (const auto& m : *Config::AllMissions) {
    EXPECT_EQ(m->line1, bySpot[m->spotId]) << m->Id;
  }
}

}  // namespace
}  // namespace vantrel
