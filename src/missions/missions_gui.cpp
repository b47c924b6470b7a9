/*
 * Fills the mission list and keeps its locks in step with the saved unlock count. BuildList makes
 * the items once and records them in allItemMission in catalogue order; UpdataMission compares
 * each position with the count to open or lock the item, so the locks rest on that order. A tap on
 * a lock leads to AD_Unlock, which raises the saved count after a full view and calls
 * UpdataMission again to show the change.
 */
#include "missions/missions_gui.h"

#include <cmath>

#include "missions/item_mission.h"
#include "platform/core/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/pref_keys.h"
#include "state/utils.h"

namespace vantrel {

const std::shared_ptr<Sprite>& MissionsGui::TrackPicture(int spotId) const {
  const std::shared_ptr<Sprite>* pictures[] = {&track1, &track2, &track3, &track4,
                                               &track5, &track6, &track7};
  if (spotId >= 1 && spotId <= 7) return *pictures[spotId - 1];
  return track8;
}

void MissionsGui::BuildList() {
  // Leaving built_ false here lets a later call try again once the catalogue and the item resource
  // are set.
  if (built_ || !Config::AllMissions || ItemMissionObj.empty()) return;
  built_ = true;
  const MissionList& missions = *Config::AllMissions;
  for (size_t i = 0; i < missions.size(); ++i) {
    const OneMission& record = *missions[i];
    GameObject* go = Resources::Instantiate(ItemMissionObj);
    if (!go) return;
    go->setName("Mission" + std::to_string(i + 1));
    go->transform().SetParent(Content.get(), false);
    if (auto* rect = go->GetComponent<RectTransform>()) {
      // With 8 columns and 150 by 170 cells, i = 10 lands in column 2, row 1, centred at (375,
      // -255) from Content's upper left corner. The max keeps a column count of 0 from dividing by
      // zero.
      const int column = static_cast<int>(i) % std::max(1, columns);
      const int row = static_cast<int>(i) / std::max(1, columns);
      rect->anchorMin = rect->anchorMax = {0, 1};
      rect->anchoredPosition = {cellSize.x * (column + 0.5f), -cellSize.y * (row + 0.5f)};
    }
    auto* item = go->GetComponent<ItemMission>();
    if (!item) continue;
    item->initMissionId = record.Id;
    item->spotId = record.spotId;
    if (GameObject* damage = item->CarDamaged.get()) damage->SetActive(record.opt3 > 0);
    if (Text* t = item->nbMission.get()) t->text = std::to_string(i + 1);
    item->nbDPGoal = Utils::FormatSpaceNumber(static_cast<int64_t>(std::floor(record.star1)));
    if (Image* picture = item->background.get()) picture->sprite = TrackPicture(record.spotId);
    // The first mission of each group supplies its prize: i = 5 fills label 1. Groups beyond the
    // last label show none.
    if (i % 5 == 0 && i / 5 < allDCPrize.size())
      if (Text* prize = allDCPrize[i / 5].get()) prize->text = std::to_string(record.coin);
    allItemMission.push_back(item);
  }
}

void MissionsGui::showMissions(bool isShow) {
  gameObject().SetActive(isShow);
  if (isShow) UpdataMission();
}

void MissionsGui::UpdataMission() {
  BuildList();
  int unlocked = PlayerPrefs::GetInt(PrefKeys::kUnlockLevel, 0);
  if (unlocked <= 0) {
    unlocked = 1;
    PlayerPrefs::SetInt(PrefKeys::kUnlockLevel, unlocked);
    PlayerPrefs::Save();
  }
  for (size_t i = 0; i < allItemMission.size(); ++i) {
    ItemMission* item = allItemMission[i].get();
    if (!item) continue;
    if (Button* lock = item->lockButton()) {
      // The refresh runs at every showing, so without this each one would leave another listener
      // on the button.
      lock->onClick.RemoveAllListeners();
      lock->onClick.AddListener([this] { AD_Unlock(); });
    }
    item->SetEnabled(static_cast<int>(i) < unlocked);
  }
}

void MissionsGui::AD_Unlock() {
  // One video unlocks one mission: taps while it plays ask for nothing.
  if (waiting_ || !showVideo) return;
  // Set before the call, so that an answer given at once is not overwritten and further unlocks
  // are not blocked.
  waiting_ = true;
  showVideo(
      kUnlockReason,
      [this](bool watched) {
        waiting_ = false;
        if (!watched) {
          if (alert) alert("请观看完整视频以获得奖励!", "Watch the full video to get rewarded!");
          return;
        }
        PlayerPrefs::SetInt(PrefKeys::kUnlockLevel,
                            PlayerPrefs::GetInt(PrefKeys::kUnlockLevel, 0) + 1);
        PlayerPrefs::Save();
        UpdataMission();
      },
      this);
}

}  // namespace vantrel
