// MissionsGui: the mission list of the driving screen, on its root object
// (ManageDialog::MissionsUI). It holds one item per catalogue mission, the
// first "UnlockLevel" of them playable; a rewarded video unlocks one more.
//
// The items are made once, at the list's first start or first showing,
// from the item resource, and laid out row by row in Content.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/texture.h"

namespace vantrel {

class ItemMission;
class Text;

class MissionsGui : public Component {
 public:
  static constexpr const char* kUnlockReason = "FreeUnlock";

  std::shared_ptr<Sprite> staron;
  std::shared_ptr<Sprite> staroff;
  std::shared_ptr<Sprite> track1;
  std::shared_ptr<Sprite> track2;
  std::shared_ptr<Sprite> track3;
  std::shared_ptr<Sprite> track4;
  std::shared_ptr<Sprite> track5;
  std::shared_ptr<Sprite> track6;
  std::shared_ptr<Sprite> track7;
  std::shared_ptr<Sprite> track8;
  // One prize label per group of five missions.
  std::vector<Ref<Text>> allDCPrize;
  Ref<Transform> Content;
  // The item's resource (an object with an ItemMission).
  std::string ItemMissionObj;
  std::vector<Ref<ItemMission>> allItemMission;
  // The grid of Content: items per row and the space of one item.
  int columns = 8;
  Vector2 cellSize{150, 170};
  // The front end's rewarded video and its alert. The front end lies above
  // the missions, so the code that builds the list links them; unlinked, no
  // video plays and the unlock waits for none.
  std::function<void(const std::string& reason, std::function<void(bool watched)> done,
                     Component* owner)>
      showVideo;
  std::function<void(const std::string& chinese, const std::string& english)> alert;

  // With true, shows the list with its items refreshed; with false, hides
  // it.
  void showMissions(bool isShow);
  // Opens the first "UnlockLevel" items (at least one) and locks the rest.
  void UpdataMission();
  // Asks for a rewarded video; a full view unlocks one more mission.
  void AD_Unlock();

  // The track picture of a spot: track1 .. track7, track8 for any other.
  const std::shared_ptr<Sprite>& TrackPicture(int spotId) const;
  // Makes the items if they are not made yet.
  void BuildList();

  void Start() override { BuildList(); }

 private:
  bool built_ = false;
  bool waiting_ = false;  // a video was asked for and has not answered yet
};

}  // namespace vantrel
