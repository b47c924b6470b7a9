/*
 * Offers a full tank for a watched video, or the lost panel on refusal. GetFuel asks for the video
 * and its callback does the refill; a failed view leaves the panel open for another try.
 */
#include "frontend/get_fuel_panel.h"

#include "frontend/ad_show.h"
#include "frontend/game_panel.h"
#include "frontend/ui_manager.h"
#include "platform/store/preferences.h"

namespace vantrel {

void GetFuelPanel::Init() {
  WireButton(noBtn, [] {
    UIManager::instance().HidePanel<GetFuelPanel>();
    // By name: the lost panel belongs to the mission screens.
    UIManager::instance().ShowPanel("LostPanel");
  });
  WireButton(freeBtn, [this] { GetFuel(); });
}

void GetFuelPanel::ShowPanel() {
  PanelFadeIn();
  AdShow::AdInGamePause();
}

void GetFuelPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdInGame();
}

void GetFuelPanel::GetFuel() {
  // One video fills once: a second tap while it plays asks for nothing.
  if (waiting_ || hiding()) return;
  // Set before the request, so that a callback run inside ShowVideo would still have the last word
  // on the flag.
  waiting_ = true;
  AdShow::ShowVideo(
      "fuel",
      [this](bool watched) {
        waiting_ = false;
        if (!watched) {
          AdShow::AdAlert("加满油箱失败!", "Filling the fuel tank failed!");
          return;
        }
        PlayerPrefs::SetFloat(saveFuelName, 1.0f);
        PlayerPrefs::Save();
        // The stored value alone does not reach a running game panel, so its own gauge and empty
        // flag are set too.
        if (GamePanel* game = GamePanel::Live()) {
          game->fuelCL = 1;
          game->noFuel = false;
        }
        UIManager::instance().HidePanel<GetFuelPanel>();
        AdShow::AdAlert("恭喜成功加满油箱!",
                        "Congratulations on successfully filling up the fuel tank!");
      },
      this);
}

}  // namespace vantrel
