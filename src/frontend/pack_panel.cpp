#include "frontend/pack_panel.h"

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/tips_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/language_manager.h"

namespace vantrel {

bool PackPanel::Claimed() const { return PlayerPrefs::GetInt(SavePackGetState, 0) > 0; }

void PackPanel::ShowGetButton() {
  if (Button* b = getPackBtn.get()) b->gameObject().SetActive(!Claimed());
}

void PackPanel::Init() {
  WireButton(closeBtn, [] { UIManager::instance().HidePanel<PackPanel>(); });
  WireButton(getPackBtn, [this] { GetPackReward(); });
  ShowGetButton();
}

void PackPanel::ShowPanel() {
  PanelFadeIn();
  ShowGetButton();
  AdShow::AdOther();
}

void PackPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void PackPanel::GetPackReward() {
  // The button is hidden once the pack is claimed; a press that still gets
  // here (a script, a tap in the same frame) asks for nothing, and so does
  // a second tap while the video plays.
  if (Claimed() || waiting_) return;
  Debug::Log("获得礼包");
  waiting_ = true;
  AdShow::ShowVideo(
      "GetPackItem",
      [this](bool watched) {
        waiting_ = false;
        if (!watched) {
          AdShow::AdAlert("获得礼包奖励失败!", "Failed to obtain Package!");
          return;
        }
        GetAllReward();
        ShowGetButton();
      },
      this);
}

void PackPanel::GetAllReward() {
  // The pack pays once per save, however it is reached.
  if (Claimed()) return;
  BrawnManager& store = BrawnManager::instance();
  store.AddBrawns(kStamina);
  store.AddCoins(kCoins);
  PlayerPrefs::SetInt(SavePackGetState, 1);
  PlayerPrefs::Save();
  MainPanel::RefreshLabels();
  if (TipsPanel* tips = UIManager::instance().ShowPanel<TipsPanel>())
    tips->UpdateContext(LanguageManager::Pick("暑期大礼包", "Summer Gift Pack"), itemSprite);
}

}  // namespace vantrel
