/*
 * Turns a click on a list entry into a prepared mission and paints the entry's locked, open or
 * current look. The click hands over to the mission manager, then reads Config::Step to learn
 * whether the preparation was accepted, and only then swaps the list for the loading screen.
 */
#include "missions/item_mission.h"

#include "missions/fade_in.h"
#include "missions/loading_mission_gui.h"
#include "missions/manage_mission.h"
#include "missions/missions_gui.h"
#include "platform/core/resources.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/language_manager.h"

namespace vantrel {

void ItemMission::OnClickBT() {
  if (Config::Step != Config::stepShowMissions) return;
  Resources::Instantiate(FadeIn::kResourceName);
  ManageMission* manager = Config::myMissionManager.get();
  if (!manager) return;
  manager->PreLaunchMission(manager->GetStartMissionFromSpotId(spotId), initMissionId);
  // A preparation that the manager refused leaves the list up.
  if (Config::Step != Config::stepLoadingMission) return;
  if (MissionsGui* list = gameObject().GetComponentInParent<MissionsGui>())
    list->showMissions(false);
  // Type 0 presents Config::currentMISSION, which PreLaunchMission has just set, so the screen has
  // to come after it.
  if (LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true))
    screen->showLoadingMission(true, 0);
}

// The goal label is rewritten from nbDPGoal, so that text must be filled in before an item is
// enabled.
void ItemMission::SetEnabled(bool yes) {
  if (Button* b = bt.get()) b->interactable = yes;
  if (Text* t = DPGoal.get()) t->text = yes ? nbDPGoal : "";
  if (Text* t = DPTile.get()) t->text = yes ? LanguageManager::Pick("漂移点数", "DriftPoint") : "";
  if (GameObject* lock = Locked.get()) lock->SetActive(!yes);
}

void ItemMission::SetCurrentMission(bool yes) {
  if (Image* frame = box.get()) frame->color = yes ? kCurrentColor : Color::white();
}

Button* ItemMission::lockButton() const {
  GameObject* lock = Locked.get();
  return lock ? lock->GetComponent<Button>() : nullptr;
}

}  // namespace vantrel
