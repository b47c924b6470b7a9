/*
 * Runs the home screen: it gives a new save its starting values, wires the buttons and keeps the
 * coin and stamina labels in line with BrawnManager. Stamina refills by comparing a stored time
 * stamp with the clock on each Update, so time spent away from the game counts too. Other panels
 * reach the live home panel through the static refresh, and MenuScene opens it when the home scene
 * starts.
 */
#include "frontend/main_panel.h"

#include <algorithm>
#include <limits>

#include "frontend/ad_show.h"
#include "frontend/ui_manager.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/pref_keys.h"

namespace vantrel {

void MainPanel::FirstRun() {
  // This key doubles as the marker of a prepared save: any value but 0 leaves the balances and
  // cars alone.
  if (PlayerPrefs::GetInt(PrefKeys::kFirstPoliceCarValue, 0) != 0) return;
  BrawnManager& store = BrawnManager::instance();
  store.SetBrawns(store.BrawnsMax);
  store.SetGetBrawnsTime(Clock::Now().ToString());
  store.SetLevels(1);
  PlayerPrefs::SetInt(PrefKeys::kFirstPoliceCarValue, 1);
  // SignPanel stores 1 for a car that is merely owned; Car1 gets 2 because it also becomes the
  // current car below.
  PlayerPrefs::SetInt(PrefKeys::CarState("Car1"), 2);
  PlayerPrefs::SetString(SaveCurrentCarNum, "Car1");
  PlayerPrefs::SetInt(SaveCurrentCarID, 1);
  PlayerPrefs::Save();
}

void MainPanel::Init() {
  // Must come first: the labels filled at the end of Init read the balances this sets.
  FirstRun();
  AdShow::ChannelInfo(
      [this](const ChannelObj& channel) {
        if (Button* b = moveBtn.get()) b->gameObject().SetActive(channel.moreGames);
        if (Button* b = privacyBtn.get()) b->gameObject().SetActive(channel.ysclBtn);
      },
      this);
  AdShow::CustomizeImg(
      1,
      [this](std::shared_ptr<Sprite> picture) {
        if (picture && bg) bg->sprite = picture;
      },
      this);
  AdShow::ChannelInfo(
      [this](const ChannelObj& channel) {
        // The channel's list and the tiles may differ in length: with 5 flags and 3 tiles only the
        // first 3 flags are used, and tiles beyond the flags keep their state.
        const size_t n = std::min(channel.entranceArr.size(), sceneEntrance.size());
        for (size_t i = 0; i < n; ++i)
          if (GameObject* tile = sceneEntrance[i].get()) tile->SetActive(channel.entranceArr[i]);
      },
      this);

  // The inner lambda keeps the bare pointer, so pass only string literals, which live as long as
  // the program.
  auto show = [](const char* panel) { return [panel] { UIManager::instance().ShowPanel(panel); }; };
  WireButton(playBtn, [this] { OnClickPlay(); });
  WireButton(privacyBtn, [] { AdShow::AdYscl(); });
  WireButton(moveBtn, [] { AdShow::AdMore(); });
  WireButton(settingBtn, show("SettingPanel"));
  WireButton(coinsBtn, show("GetCoinsPanel"));
  WireButton(brawnBtn, show("BrawnPanel"));
  WireButton(signBtn, show("SignPanel"));
  WireButton(shopBtn, [] { SceneManager::LoadScene("LoadGarageScene"); });
  WireButton(turnBtn, show("TurnPanel"));
  WireButton(packBtn, show("PackPanel"));
  WireButton(girdBtn, show("GirdPanel"));
  // The debug button does nothing, not even the click; the draw button is
  // not wired at all.
  ChangeCoins();
  ChangeBrawn();
}

void MainPanel::OnClickPlay() {
  BrawnManager& store = BrawnManager::instance();
  // A run costs one point, taken before the scene loads; with none left the stamina offer opens
  // and nothing is spent.
  if (store.Brawns() <= 0) {
    UIManager::instance().ShowPanel("BrawnPanel");
    return;
  }
  store.SetBrawns(store.Brawns() - 1);
  AdShow::AdStartToGame();
  SceneManager::LoadScene("LoadScene");
}

void MainPanel::ChangeCoins() {
  if (Text* t = coins.get()) t->text = std::to_string(BrawnManager::instance().Coins());
}

void MainPanel::ChangeBrawn() {
  BrawnManager& store = BrawnManager::instance();
  const int stamina = store.Brawns();
  if (Text* t = brawns.get())
    t->text = std::to_string(stamina) + "/" + std::to_string(store.BrawnsMax);
  if (Text* t = brawnsTime.get()) t->gameObject().SetActive(stamina < store.BrawnsMax);
}

void MainPanel::GetBrawn() {
  BrawnManager& store = BrawnManager::instance();
  const DateTime now = Clock::Now();
  const auto stamp = DateTime::Parse(store.GetBrawnsTime());
  // A stamp that does not parse, or one in the future (the clock went
  // back), would stop the refill: it starts again from now.
  if (!stamp || *stamp > now) {
    store.SetGetBrawnsTime(now.ToString());
    timeSpan = 0;
    return;
  }
  timeSpan = now - *stamp;
  const int64_t total = static_cast<int64_t>(timeSpan);
  if (Text* t = brawnsTime.get())
    t->text = std::to_string((total / 60) % 60) + ":" + std::to_string(total % 60);
  if (timeSpan > store.BrawnsTime) {
    // With a BrawnsTime of 300 and 700 seconds gone, periods is 2; if only 1 point fits below the
    // ceiling, 1 is added.
    const int64_t periods = total / store.BrawnsTime;
    // Top up to the ceiling: a player who was away long gets what fits. In 64
    // bits, so that a corrupt stored stamina far below zero cannot overflow
    // the room, and clamped to what one addition can carry.
    const int64_t room = std::min<int64_t>(static_cast<int64_t>(store.BrawnsMax) - store.Brawns(),
                                           std::numeric_limits<int32_t>::max());
    if (room > 0) store.AddBrawnByTime(static_cast<int32_t>(std::min<int64_t>(periods, room)));
    // The stamp moves on even when there was no room, so a full store does not save up periods to
    // be paid out after the next spend.
    store.SetGetBrawnsTime(now.ToString());
    ChangeBrawn();
  } else {
    // Holds the seconds already gone since the stamp, not the seconds left.
    store.nextGetBrawnsTime = timeSpan;
  }
}

void MainPanel::ShowPanel() {
  BeginShowing();
  gameObject().SetActive(true);
  AdShow::AdHome();
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
  // Switched off before the base class hides it, so the home screen disappears at once.
  gameObject().SetActive(false);
  BasePanel::HidePanel(std::move(cellBack));
}

void MainPanel::RefreshLabels() {
  // With no live home panel the cast yields null and the call does nothing, so callers need not
  // check first.
  if (auto* home = dynamic_cast<MainPanel*>(UIManager::instance().LivePanel(kTypeName))) {
    home->ChangeCoins();
    home->ChangeBrawn();
  }
}

void MenuScene::Start() {
  Time::setTimeScale(1);
  UIManager::instance().ShowPanel<MainPanel>();
  Invoke(
      "ShowAd", [] { AdShow::ReqOperate(1); }, 0.5f);
}

}  // namespace vantrel
