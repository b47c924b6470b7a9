// ItemMission: one mission of the mission list: its number, drift-point
// goal, track picture and damage marker, and a lock overlay while it is not
// yet unlocked. A click on an open item while the list is up fades to black,
// has the mission manager prepare the mission and brings up the loading
// screen, whose start button launches it.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace vantrel {

class Button;
class Image;
class Text;

class ItemMission : public Component {
 public:
  static constexpr Color kCurrentColor{0.4f, 1.0f, 0.4f, 1.0f};

  Ref<Image> star1;
  Ref<Image> star2;
  Ref<Image> star3;
  Ref<Text> nbMission;
  Ref<Text> DPGoal;
  // The goal text, kept while the item is locked and its label empty.
  std::string nbDPGoal;
  Ref<Text> DPTile;
  Ref<Image> background;
  Ref<Image> box;
  Ref<Button> bt;
  Ref<GameObject> CarDamaged;
  // The lock overlay; it carries its own button (the rewarded unlock).
  Ref<GameObject> Locked;
  int initMissionId = 0;
  int spotId = 0;

  void OnClickBT();
  void SetEnabled(bool yes);
  void SetCurrentMission(bool yes);
  // The lock overlay's button, or null.
  Button* lockButton() const;
};

}  // namespace vantrel
