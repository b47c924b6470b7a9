// The reward, shop and service panels: coins and stamina by video, the
// gift pack, the skin shop, the settings, the prize box and the message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/content.h"
#include "frontend/bk_music.h"
#include "frontend/brawn_panel.h"
#include "frontend/get_coins_panel.h"
#include "frontend/main_panel.h"
#include "frontend/msg_panel.h"
#include "frontend/pack_panel.h"
#include "frontend/setting_panel.h"
#include "frontend/skin_shop_panel.h"
#include "frontend/sprites.h"
#include "frontend/tips_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/operations.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"

namespace vantrel {
namespace {

// Drives the panels as a player would and checks what they leave behind in the coin and stamina
// store, the saved preferences, the labels and the recorded ad messages. Panels are opened through
// the shared UIManager, their buttons are found by object name and clicked, and frames are then
// run so that video results and slide-outs can take effect. The ad service answers by script, so a
// test chooses beforehand whether a video succeeds. Reading the ad log empties it, so the order of
// opening, tapping and counting matters in each test.
const DateTime kNoon = DateTime::FromParts(2026, 5, 4, 12, 0, 0);
// At 60 frames a second the slide-out takes 30 frames, which leaves 10 for the removal of the
// panel.
constexpr int kSlideOut = 40;  // frames: the 0.5 s slide-out and the removal

// Gives each test its own engine and a hand-set clock, together with helpers to open panels, reach
// widgets by name and count video requests. Stores and panels are reached through singletons, so
// tests set the coins, stamina or language they depend on.
class RewardPanelsTest : public ::testing::Test {
 protected:
  // Runs after the engine member is built, which the ad service lookup needs. Preferences and the
  // stamina time are seeded before any panel is opened.
  void SetUp() override {
    RegisterContent();
    // From here on the global clock points into this fixture, so TearDown has to take it away
    // again.
    Clock::Use(&clock);
    // True makes the scripted videos count as watched; tests of a failed video switch it to false.
    ads().SetScriptPolicy(true);
    // A save past its first run, so that the home panel keeps what is seeded.
    PlayerPrefs::SetInt(PrefKeys::kFirstPoliceCarValue, 1);
    // The stamina time equals the clock's own time, so no waiting time has built up when a test
    // begins.
    store().SetGetBrawnsTime(kNoon.ToString());
  }
  // Runs before the members are destroyed, so the global clock never points at a dead object.
  void TearDown() override { Clock::Use(nullptr); }
  // Each step is 1/60 s, so Frames(2) covers about 0.033 s, far less than a slide-out.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
  }
  AdService& ads() { return engine.service<AdService>(); }
  static BrawnManager& store() { return BrawnManager::instance(); }
  static UIManager& panels() { return UIManager::instance(); }

  // Several tests keep the returned panel to check that a reward paid elsewhere also reaches the
  // labels of the home panel.
  MainPanel* Home() {
    MainPanel* home = panels().ShowPanel<MainPanel>();
    Frames(1);
    return home;
  }
  template <class T>
  T* Open() {
    T* panel = panels().ShowPanel<T>();
    Frames(1);
    // Messages sent while the panel opens are thrown away, so a later Videos() counts just what
    // the test's own taps asked for.
    ads().TakeRecorded();
    return panel;
  }
  // PATH: names separated by "/", each the first descendant of that name.
  static GameObject* Widget(const std::string& panel, const std::string& path) {
    // A panel that is not live gives null, which skips the loop and is returned as it is.
    BasePanel* live = panels().LivePanel(panel);
    GameObject* current = live ? &live->gameObject() : nullptr;
    // For "skin0/UsedBtn" the first pass takes characters 0 to 4 and moves to 6. The second finds
    // no further slash, so the length 13 ends the name, and the next start of 14 ends the loop. A
    // name that is not found ends it early with null.
    for (size_t from = 0; current && from <= path.size();) {
      const size_t to = std::min(path.find('/', from), path.size());
      // The search goes on below the widget just found, which is how the same button name under
      // six skins can be told apart.
      current = ui::FindDescendant(*current, path.substr(from, to - from));
      from = to + 1;
    }
    return current;
  }
  // Invokes the click event directly, with no touch and no check that the button is shown. A
  // missing button fails the test, but the assertion returns from Tap alone, so the calling test
  // runs on.
  static void Tap(const std::string& panel, const std::string& button) {
    GameObject* go = Widget(panel, button);
    ASSERT_NE(go, nullptr) << panel << "/" << button;
    go->GetComponent<Button>()->onClick.Invoke();
  }
  // A widget under a hidden parent counts as not shown, and so does one that is missing or whose
  // panel is not live.
  static bool Shown(const std::string& panel, const std::string& name) {
    GameObject* go = Widget(panel, name);
    return go != nullptr && go->activeInHierarchy();
  }
  static bool Live(const std::string& panel) { return panels().LivePanel(panel) != nullptr; }
  // The rewarded videos asked for since the last call, by reason.
  int Videos(const std::string& reason) {
    // Taking the messages empties the whole log, including videos asked for with other reasons, so
    // a second call counts only newer requests.
    int n = 0;
    for (const auto& message : ads().TakeRecorded())
      if (message.at(0) == "ADShowVideo" && message.at(1) == reason) ++n;
    return n;
  }
  // The alerts are not emptied by reading, so an older one is still returned if nothing new was
  // raised.
  std::string LastAlert() { return ads().alerts().empty() ? "" : ads().alerts().back(); }

  // Declared before the engine and so destroyed after it, which keeps the clock alive for as long
  // as the engine exists.
  ManualClock clock{kNoon};
  Engine engine;
};

// ------------------------------------------------------------ coin video

TEST_F(RewardPanelsTest, ACoinVideoPaysThreeThousandOrAlertsAndStays) {
  // Both rows start from 100 coins: a watched video gives 100 + 3000 = 3100, a failed one leaves
  // 100.
  struct Case {
    bool watched;
    int coins;
    const char* alert;
  };
  for (const Case& c : {Case{true, 3100, "Congratulations on successfully get 3000 coins!"},
                        Case{false, 100, "Failed to collect coins!"}}) {
    SCOPED_TRACE(c.watched);
    store().SetCoins(100);
    MainPanel* home = Home();
    home->ChangeCoins();
    Open<GetCoinsPanel>();
    ads().SetScriptPolicy(c.watched);
    Tap("GetCoinsPanel", "freeBtn");
    // Counted before any frame runs, so the tap itself must have sent the request.
    EXPECT_EQ(Videos("Coins"), 1);
    // The result of the video arrives in these frames, not inside the tap.
    Frames(2);
    EXPECT_EQ(store().Coins(), c.coins);
    EXPECT_EQ(home->coins->text, std::to_string(c.coins));
    EXPECT_EQ(LastAlert(), c.alert);
    Frames(kSlideOut);
    EXPECT_EQ(Live("GetCoinsPanel"), !c.watched) << "a failed video leaves the panel up";
    // After a failure the panel is still up and must be closed here, or the next pass would not
    // start from a fresh one.
    panels().HidePanel<GetCoinsPanel>();
    Frames(kSlideOut);
  }
}

// A coin video has to refresh whichever panels show a balance, not just the home panel. The shop
// stays open beneath the coin panel, and 200 + 3000 must appear in both labels.
TEST_F(RewardPanelsTest, ACoinVideoFromTheGarageOrTheShopUpdatesTheirBalance) {
  // A stand-in for the garage panel, known to the panel manager by name
  // with its coin label named as its field.
  struct Garage : BasePanel {
    // The name has to match the key used in panelDic below, since the garage is looked up by it.
    const char* typeName() const override { return "GaragePanel"; }
  };
  GameObject* garageRoot = CreateUIObject("GaragePanel", panels().canvasTrans());
  panels().panelDic["GaragePanel"] = garageRoot->AddComponent<Garage>();
  // The label starts at "0", which neither the old nor the new balance equals, so "3200" proves
  // that it was written.
  Text* garageCoins = ui::MakeLabel(&garageRoot->transform(), "coins", "0", {0, 0}, {100, 40});
  store().SetCoins(200);
  SkinShopPanel* shop = Open<SkinShopPanel>();
  EXPECT_EQ(shop->coins->text, "200");
  Tap("SkinShopPanel", "GetCoinsBtn");
  Frames(1);
  Tap("GetCoinsPanel", "freeBtn");
  Frames(2);
  EXPECT_EQ(garageCoins->text, "3200");
  EXPECT_EQ(shop->coins->text, "3200");
}

// Every reward button of a video asks once while its video is outstanding,
// and a tap during the slide-out after paying asks nothing either.
struct VideoPanelCase {
  // Used both to show the panel and to find its button, as well as for the name of the test case.
  const char* panel;
  const char* button;
  // Must equal the second item of the recorded ADShowVideo message.
  const char* reason;
  int coins;    // after one paid video, from 0
  int stamina;  // after one paid video, from 10
};

class VideoOnceTest : public RewardPanelsTest,
                      public ::testing::WithParamInterface<VideoPanelCase> {};

// Taps three times: twice before any frame has run, while the video is outstanding, and once two
// frames later, when the reward is paid but the panel is still sliding out. Just the first may ask
// for a video and pay.
TEST_P(VideoOnceTest, TwoQuickTapsPayOnce) {
  const VideoPanelCase& c = GetParam();
  store().SetCoins(0);
  store().SetBrawns(10);
  Home();
  // Shown by name because the panel type is not known at compile time here; the log is then
  // emptied by hand, as Open does.
  panels().ShowPanel(c.panel);
  Frames(1);
  ads().TakeRecorded();
  Tap(c.panel, c.button);
  Tap(c.panel, c.button);
  EXPECT_EQ(Videos(c.reason), 1);
  Frames(2);
  // Two frames are well short of the 30 of the slide-out, so the button still exists and can be
  // clicked.
  Tap(c.panel, c.button);
  Frames(2);
  EXPECT_EQ(Videos(c.reason), 0) << "nothing more to watch for";
  EXPECT_EQ(store().Coins(), c.coins);
  EXPECT_EQ(store().Brawns(), c.stamina);
}

// The expected values start from 0 coins and 10 stamina: the pack, for example, gives 5000 coins
// and 10 + 5 = 15 stamina. Cases are named after their panel, and those names must be unique, so a
// second case for one panel would need another naming rule.
INSTANTIATE_TEST_SUITE_P(
    Panels, VideoOnceTest,
    ::testing::Values(VideoPanelCase{"GetCoinsPanel", "freeBtn", "Coins", 3000, 10},
                      VideoPanelCase{"BrawnPanel", "freeBtn", "Brawns", 0, 20},
                      VideoPanelCase{"PackPanel", "getPackBtn", "GetPackItem", 5000, 15}),
    [](const auto& testInfo) { return std::string(testInfo.param.panel); });

// ------------------------------------------------------------ stamina video

TEST_F(RewardPanelsTest, AStaminaVideoAtTheCeilingGoesAboveIt) {
  // Ten is already the ceiling, as the "/10" in the home label shows, and the reward of 10 is
  // still added in full.
  store().SetBrawns(10);
  MainPanel* home = Home();
  Open<BrawnPanel>();
  Tap("BrawnPanel", "freeBtn");
  Frames(2);
  EXPECT_EQ(store().Brawns(), 20);
  EXPECT_EQ(home->brawns->text, "20/10");
  // Above the ceiling there is nothing to wait for, so the countdown is hidden.
  EXPECT_FALSE(home->brawnsTime->gameObject().activeSelf());
  EXPECT_EQ(LastAlert(), "Congratulations on successfully get 10 brawns!");
  Frames(kSlideOut);
  EXPECT_FALSE(Live("BrawnPanel"));

  // The second half repeats the offer with a failing video: stamina stays at 20 and the panel
  // remains open for another try.
  ads().SetScriptPolicy(false);
  Open<BrawnPanel>();
  Tap("BrawnPanel", "freeBtn");
  Frames(2);
  EXPECT_EQ(store().Brawns(), 20);
  EXPECT_EQ(LastAlert(), "Failed to collect brawns!");
  EXPECT_TRUE(Live("BrawnPanel"));
}

// ------------------------------------------------------------ gift pack

TEST_F(RewardPanelsTest, ThePackPaysOnceAndStaysClaimed) {
  // The pack adds 5 stamina and 5000 coins, so 8 becomes 13 and 10 becomes 5010.
  store().SetBrawns(8);
  store().SetCoins(10);
  MainPanel* home = Home();
  PackPanel* pack = Open<PackPanel>();
  EXPECT_TRUE(Shown("PackPanel", "getPackBtn"));
  Tap("PackPanel", "getPackBtn");
  EXPECT_EQ(Videos("GetPackItem"), 1);
  Frames(2);
  EXPECT_EQ(store().Brawns(), 13) << "the pack ignores the ceiling";
  EXPECT_EQ(store().Coins(), 5010);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kWestmoorPackGetState), 1);
  // The claim must be saved together with the reward; if it stayed in memory alone, a restart
  // could offer the pack again.
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());
  EXPECT_EQ(home->brawns->text, "13/10");
  EXPECT_EQ(home->coins->text, "5010");
  EXPECT_FALSE(Shown("PackPanel", "getPackBtn"));
  // The pack announces its reward through the prize box, with a title in place of a count and the
  // pack's own picture.
  auto* tips = dynamic_cast<TipsPanel*>(panels().LivePanel("TipsPanel"));
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->countText->text, "Summer Gift Pack");
  EXPECT_EQ(tips->image->sprite, pack->itemSprite);

  // However it is reached again, the pack pays nothing more.
  pack->GetAllReward();
  pack->GetPackReward();
  Frames(2);
  EXPECT_EQ(Videos("GetPackItem"), 0);
  EXPECT_EQ(store().Coins(), 5010);
  panels().HidePanel<PackPanel>();
  Frames(kSlideOut);
  // A newly opened panel has to read the stored claim, not rely on what the earlier one
  // remembered.
  Open<PackPanel>();
  EXPECT_FALSE(Shown("PackPanel", "getPackBtn")) << "hidden on a later opening";
}

TEST_F(RewardPanelsTest, ThePackTitleFollowsTheLanguageAndAFailedVideoKeepsItOpen) {
  // Set before the panel opens, and it also decides the language of the failure alert checked
  // below.
  LanguageManager::mLanguage = LanguageManager::Chinese;
  ads().SetScriptPolicy(false);
  Open<PackPanel>();
  Tap("PackPanel", "getPackBtn");
  Frames(2);
  EXPECT_EQ(LastAlert(), "获得礼包奖励失败!");
  // A failed video must not mark the pack as claimed, so the button stays and the second tap can
  // succeed.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kWestmoorPackGetState), 0);
  EXPECT_TRUE(Shown("PackPanel", "getPackBtn"));
  ads().SetScriptPolicy(true);
  Tap("PackPanel", "getPackBtn");
  Frames(2);
  auto* tips = dynamic_cast<TipsPanel*>(panels().LivePanel("TipsPanel"));
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->countText->text, "暑期大礼包");
}

// ------------------------------------------------------------ skin shop

TEST_F(RewardPanelsTest, SkinsAreBoughtThenUsedAndTheMarkMoves) {
  // The stored value is 0 for a skin not owned, 1 for one owned and 2 for the one in use.
  auto skin = [](int id) { return PlayerPrefs::GetInt(PrefKeys::Skin(id)); };
  store().SetCoins(500);
  SkinShopPanel* shop = Open<SkinShopPanel>();
  ASSERT_EQ(shop->itemCount(), 6);
  EXPECT_EQ(skin(0), 2) << "the first skin is in use from the start";
  EXPECT_TRUE(Shown("SkinShopPanel", "skin0/UsedBtn"));
  EXPECT_EQ(Widget("SkinShopPanel", "skin1/priceText")->GetComponent<Text>()->text, "X1000");

  // With 500 coins against a price of 1000 nothing is taken or unlocked, and the coin panel opens
  // instead.
  shop->Buy(1);
  EXPECT_EQ(store().Coins(), 500);
  EXPECT_EQ(skin(1), 0);
  EXPECT_TRUE(Live("GetCoinsPanel")) << "short of coins";

  store().SetCoins(1000);  // exactly the price
  Tap("SkinShopPanel", "skin1/buyBtn");
  EXPECT_EQ(store().Coins(), 0);
  EXPECT_EQ(shop->coins->text, "0");
  EXPECT_EQ(skin(1), 1) << "owned, not in use";
  EXPECT_EQ(skin(0), 2);
  // Buying does not put the skin on: the current number still names skin 0 until Use is called.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentOstraSkinNum), 0);
  EXPECT_FALSE(Shown("SkinShopPanel", "skin1/buyBtn"));
  EXPECT_FALSE(Shown("SkinShopPanel", "skin1/priceObj"));
  EXPECT_TRUE(Shown("SkinShopPanel", "skin1/UseBtn"));

  // The mark moves in two writes, the new skin to 2 and the old one back to 1, so that a single
  // skin is in use.
  Tap("SkinShopPanel", "skin1/UseBtn");
  EXPECT_EQ(skin(1), 2);
  EXPECT_EQ(skin(0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurrentOstraSkinNum), 1);
  EXPECT_TRUE(Shown("SkinShopPanel", "skin1/UsedBtn"));
  EXPECT_TRUE(Shown("SkinShopPanel", "skin0/UseBtn"));
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());

  // What is owned is not sold again, and what is not owned is not put on.
  store().SetCoins(9000);
  shop->Buy(1);
  shop->Use(2);
  EXPECT_EQ(store().Coins(), 9000);
  EXPECT_EQ(skin(1), 2);
  EXPECT_EQ(skin(2), 0);
  // Operations take their arguments as text and return an empty string on success or a message on
  // failure. With six skins, 6 is the first number out of range.
  EXPECT_EQ(OperationRegistry::Call("SkinShopPanel.Buy", {"6"}), "no skin 6 (0..5)");
  // Text that merely starts with a number is refused, not read as 1.
  EXPECT_NE(OperationRegistry::Call("SkinShopPanel.Use", {"1x"}), "");
  // Skin 5 costs 8000, so the 9000 coins drop to 1000.
  EXPECT_EQ(OperationRegistry::Call("SkinShopPanel.Buy", {"5"}), "");
  EXPECT_EQ(store().Coins(), 1000);
}

// ------------------------------------------------------------ settings

TEST_F(RewardPanelsTest, TheAudioSwitchesStoreAndShowTheirState) {
  // A button is named for what it does, not for the present state: the close button is shown while
  // the music is on, the open button while it is off.
  auto showsMusicOn = [] { return Shown("SettingPanel", "musicCloseBtn"); };
  auto showsMusicOff = [] { return Shown("SettingPanel", "musicOpenBtn"); };
  Open<SettingPanel>();
  EXPECT_TRUE(showsMusicOn());
  EXPECT_FALSE(showsMusicOff());
  Tap("SettingPanel", "musicCloseBtn");
  Tap("SettingPanel", "soundCloseBtn");
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(BKMusic::MusicVolume(), 0);
  EXPECT_EQ(BKMusic::SoundVolume(), 0);

  // Reopened, the panel shows what was stored.
  panels().HidePanel<SettingPanel>();
  Frames(kSlideOut);
  // A second opening shows that the buttons are set from the stored switches and not just by the
  // taps.
  Open<SettingPanel>();
  EXPECT_TRUE(showsMusicOff());
  EXPECT_FALSE(showsMusicOn());
  EXPECT_TRUE(Shown("SettingPanel", "soundOpenBtn"));
  EXPECT_FALSE(Shown("SettingPanel", "soundCloseBtn"));

  Tap("SettingPanel", "musicOpenBtn");
  Tap("SettingPanel", "soundOpenBtn");
  EXPECT_EQ(AudioListener::volume(), 1);
  EXPECT_EQ(BKMusic::MusicVolume(), 1) << "the music comes back";
  EXPECT_EQ(BKMusic::SoundVolume(), 1);
  EXPECT_TRUE(showsMusicOn());
  EXPECT_TRUE(Shown("SettingPanel", "soundCloseBtn"));
  EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges());

  // A music volume that was never turned off is kept as it is.
  BKMusic::SetMusicVolume(0.4f);
  // Both are switched off and then only the sound on again: the listener returns to 1, while the
  // music volume stays 0 until its own switch is used.
  Tap("SettingPanel", "musicCloseBtn");
  Tap("SettingPanel", "soundCloseBtn");
  Tap("SettingPanel", "soundOpenBtn");
  EXPECT_EQ(AudioListener::volume(), 1) << "sound asked for again is heard";
  EXPECT_EQ(BKMusic::MusicVolume(), 0) << "while the music stays off";
}

TEST_F(RewardPanelsTest, TheChannelDecidesTheLogOutButtonAndTheMailLine) {
  struct Case {
    bool logout;
    bool mail;
    int language;
    // Null where the mail line is hidden, in which case its text is not checked.
    const char* line;
  };
  for (const Case& c : {Case{true, true, LanguageManager::English, "Email:help@example.com"},
                        Case{false, true, LanguageManager::Chinese, "客服邮箱:help@example.com"},
                        Case{true, false, LanguageManager::English, nullptr}}) {
    LanguageManager::mLanguage = c.language;
    ChannelObj channel;
    channel.showLogout = c.logout;
    channel.showMail = c.mail;
    channel.mail = "help@example.com";
    // The channel is set before the panel opens, and each pass closes the panel so that the next
    // one is set up from its own channel.
    ads().SetChannel(channel);
    Open<SettingPanel>();
    Frames(2);
    EXPECT_EQ(Shown("SettingPanel", "logoutBtn"), c.logout);
    EXPECT_EQ(Shown("SettingPanel", "email"), c.mail);
    if (c.line) {
      EXPECT_EQ(Widget("SettingPanel", "email")->GetComponent<Text>()->text, c.line);
    }
    panels().HidePanel<SettingPanel>();
    Frames(kSlideOut);
  }
}

// ------------------------------------------------------------ prize box

TEST_F(RewardPanelsTest, CollectingRunsTheCallbackOnceAndPrizesWaitTheirTurn) {
  // The callbacks hold references to these counters, so both must outlive the panel's use of them.
  int first = 0, second = 0;
  TipsPanel* tips = Open<TipsPanel>();
  // The second call comes before the first prize is collected; it must queue behind it, so the
  // panel still shows X300.
  tips->UpdateContext(TipsPanel::kCoins, 300, [&] { ++first; });
  tips->UpdateContext(TipsPanel::kStamina, 2, [&] { ++second; });
  EXPECT_EQ(tips->countText->text, "X300");
  EXPECT_EQ(tips->image->sprite, GeneratedSprite("coin"));

  Tap("TipsPanel", "getBtn");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(tips->countText->text, "X2") << "the second prize follows";
  EXPECT_EQ(tips->image->sprite, GeneratedSprite("bolt"));
  // Long enough for a slide-out to finish, so a live panel here shows that the waiting prize kept
  // it open.
  Frames(kSlideOut);
  EXPECT_TRUE(Live("TipsPanel"));

  // Only the first of these taps has a prize to collect. The second and the Collect operation meet
  // an empty queue, which is no error and runs no callback again.
  Tap("TipsPanel", "getBtn");
  Tap("TipsPanel", "getBtn");
  EXPECT_EQ(OperationRegistry::Call("TipsPanel.Collect", {}), "");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  Frames(kSlideOut);
  EXPECT_FALSE(Live("TipsPanel"));
}

// The box is closed through the registered operation instead of a tap; the empty result means
// success, and the panel goes once its slide-out is over.
TEST_F(RewardPanelsTest, TheMessageBoxClosesOnOk) {
  MsgPanel* box = Open<MsgPanel>();
  box->SetMessage("Saved");
  EXPECT_EQ(box->message->text, "Saved");
  EXPECT_EQ(OperationRegistry::Call("MsgPanel.Ok", {}), "");
  Frames(kSlideOut);
  EXPECT_FALSE(Live("MsgPanel"));
}

}  // namespace
}  // namespace vantrel
