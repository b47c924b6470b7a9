/*
 * Expands a compact table into the full mission records held by Config::AllMissions. A row's
 * position gives the Id and its spotId picks the track name, while values shared by all missions
 * are set in the loop. Names are copied as text, so the language must be settled before the call;
 * a later switch does not rename them.
 */
#include "state/init_missions.h"

#include <cstdint>
#include <memory>

#include "state/config.h"
#include "state/language_manager.h"
#include "state/one_mission.h"

namespace vantrel {

namespace {

struct TrackName {
  const char* english;
  const char* chinese;
};

// Indexed by spotId - 1.
constexpr TrackName kTrackNames[8] = {
    {"Docker Track", "码头赛道"},  {"Speed Track", "急速赛道"},  {"Mountain Track", "山地赛道"},
    {"Parking Track", "公园赛道"}, {"Church Track", "教堂赛道"}, {"Home Track", "城镇赛道"},
    {"Forest Track", "森林赛道"},  {"Bridge Track", "大桥赛道"},
};

// Only the columns that differ between missions. The second row, {6, 3600, 110, 0, 500}, becomes
// Id 2 on Home Track: 3600 drift points within 110 seconds, no damage, 500 coins.
struct MissionRow {
  int32_t spotId;
  float driftPoints;  // star1
  float timeLimit;    // opt2, seconds
  float damage;       // opt3
  int32_t coin;
};

// In Id order, starting at Id 1.
constexpr MissionRow kMissions[24] = {
    {1, 1500, 80, 0, 500},    {6, 3600, 110, 0, 500},   {7, 4600, 120, 0, 500},
    {3, 5800, 130, 0, 500},   {4, 2400, 105, 0, 500},   {2, 7500, 160, 0, 1000},
    {8, 6000, 155, 0, 1000},  {5, 4300, 110, 0, 1000},  {1, 4100, 65, 0, 1000},
    {6, 7200, 100, 0, 1000},  {7, 7400, 110, 0, 1600},  {3, 11500, 120, 0, 1600},
    {4, 5700, 95, 0, 1600},   {2, 12400, 150, 0, 1600}, {8, 9500, 145, 0, 1600},
    {5, 7500, 100, 0, 2500},  {1, 6900, 65, 1, 2500},   {6, 10900, 100, 1, 2500},
    {7, 10300, 110, 1, 2500}, {3, 18100, 120, 1, 2500}, {4, 9300, 95, 1, 3500},
    {2, 18700, 150, 1, 3500}, {8, 14300, 145, 1, 3500}, {5, 11800, 100, 1, 3500},
};

}  // namespace

void InitMissions::setAllMissions() {
  if (!Config::AllMissions) {
    Config::AllMissions = std::make_shared<MissionList>();
  } else {
    // Emptied in place, so code already holding this list sees the new records.
    Config::AllMissions->clear();
  }
  const bool chinese = LanguageManager::mLanguage == LanguageManager::Chinese;
  int32_t id = 1;
  for (const MissionRow& row : kMissions) {
    auto mission = std::make_shared<OneMission>();
    // Inserting or reordering rows shifts the Ids, and PrefKeys::MissionStars builds its keys from
    // a mission Id.
    mission->Id = id++;
    mission->spotId = row.spotId;
    mission->Type = Config::typeTrackDrift;
    mission->star1 = row.driftPoints;
    mission->star2 = 10;
    mission->star3 = 20;
    mission->opt1 = 1;
    mission->opt2 = row.timeLimit;
    mission->opt3 = row.damage;
    mission->coin = row.coin;
    // spotId counts from 1 and the table from 0, so a row must stay within 1 to 8 or the read
    // leaves the table.
    const TrackName& name = kTrackNames[row.spotId - 1];
    mission->line1 = chinese ? name.chinese : name.english;
    mission->traffic = false;
    Config::AllMissions->push_back(std::move(mission));
  }
}

}  // namespace vantrel
