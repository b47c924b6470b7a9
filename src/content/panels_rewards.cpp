// The resources of the reward, shop and service panels, and the operations
// their buttons bind for scripts.
#include <array>
#include <string>

#include "content/content.h"
#include "frontend/brawn_panel.h"
#include "frontend/get_coins_panel.h"
#include "frontend/msg_panel.h"
#include "frontend/pack_panel.h"
#include "frontend/setting_panel.h"
#include "frontend/skin_shop_panel.h"
#include "frontend/sprites.h"
#include "frontend/tips_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {

RectTransform* Rect(GameObject* go) { return go->GetComponent<RectTransform>(); }

// The offer of a rewarded video: title, icon, what it pays, and the two
// buttons (decline, watch).
template <class T>
GameObject* MakeVideoOffer(const char* name, const std::string& icon, const char* titleZh,
                           const char* titleEn, const char* offerZh, const char* offerEn) {
  // MakePanelRoot fills form and root: the widgets below go under form, while root is what the
  // maker hands back as the finished resource. T has to offer noBtn and freeBtn fields, since the
  // buttons are stored there for the panel to use.
  Transform* form = nullptr;
  GameObject* root = nullptr;
  T* panel = ui::MakePanelRoot<T>(name, {720, 440}, form, root);
  ui::MakeBilingualLabel(form, "title", titleZh, titleEn, {0, 170}, {640, 60}, 40);
  ui::MakeImage(form, "icon", {0, 60}, {120, 120}, Color::white(), icon);
  ui::MakeBilingualLabel(form, "offer", offerZh, offerEn, {0, -40}, {640, 50}, 28);
  panel->noBtn =
      ui::MakeButton(form, "noBtn", "放弃", "No thanks", {-150, -150}, {240, 80}, ui::kGrey, 28);
  panel->freeBtn = ui::MakeButton(form, "freeBtn", "免费领取", "Watch video", {150, -150},
                                  {240, 80}, ui::kGreen, 28);
  return root;
}

// The 3000 is plain text here, not read from GetCoinsPanel, so a change to what the panel pays has
// to be repeated in both strings. The stamina offer below has the same tie with its 10.
GameObject* MakeGetCoinsPanel() {
  return MakeVideoOffer<GetCoinsPanel>("GetCoinsPanel", "coin", "免费金币", "Free Coins",
                                       "观看视频领取3000金币", "Watch a video for 3000 coins");
}

GameObject* MakeBrawnPanel() {
  return MakeVideoOffer<BrawnPanel>("BrawnPanel", "bolt", "免费体力", "Free Stamina",
                                    "观看视频领取10体力", "Watch a video for 10 stamina");
}

GameObject* MakePackPanel() {
  // Kept in one constant because the close button is placed from the same size as the panel;
  // giving the two calls different sizes would take the button off its corner.
  const Vector2 size{760, 480};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<PackPanel>("PackPanel", size, form, root);
  // The sprite is stored on the panel first and the image then borrows it from there, which is why
  // the image is made without a sprite name.
  panel->itemSprite = GeneratedSprite("gift");
  ui::MakeBilingualLabel(form, "title", "暑期大礼包", "Summer Gift Pack", {0, 190}, {640, 60}, 40);
  GameObject* icon = ui::MakeImage(form, "itemSprite", {0, 80}, {130, 130});
  icon->GetComponent<Image>()->sprite = panel->itemSprite;
  // What the pack holds.
  ui::MakeImage(form, "brawnIcon", {-170, -40}, {56, 56}, Color::white(), "bolt");
  // Built from the panel's own constants, as is the coin count below, so these labels follow a
  // change of the pack's contents without an edit here.
  ui::MakeLabel(form, "brawnCount", "X" + std::to_string(PackPanel::kStamina), {-90, -40},
                {110, 50}, 30);
  ui::MakeImage(form, "coinIcon", {60, -40}, {56, 56}, Color::white(), "coin");
  ui::MakeLabel(form, "coinCount", "X" + std::to_string(PackPanel::kCoins), {160, -40}, {150, 50},
                30);
  panel->getPackBtn =
      ui::MakeButton(form, "getPackBtn", "免费领取", "Claim", {0, -160}, {280, 84}, ui::kGreen, 30);
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", size);
  return root;
}

// Six skins, a colour each; the first is the car's own paint and free.
struct SkinOffer {
  // In coins, as the coin icon beside the price label tells the player.
  int price;
  Color tint;
};
// The position in this table is the skin's id, which MakeSkinItem stores and scripts pass to Buy
// and Use. Inserting or reordering rows therefore renumbers the skins. The shop grid has two rows
// of three: a seventh entry, id 6, would land on the place of id 3.
constexpr std::array<SkinOffer, 6> kSkins{{
    {0, {1, 1, 1, 1}},
    {1000, {0.3f, 0.55f, 1, 1}},
    {2000, {1, 0.35f, 0.3f, 1}},
    {3000, {0.35f, 0.85f, 0.4f, 1}},
    {5000, {1, 0.8f, 0.2f, 1}},
    {8000, {0.7f, 0.4f, 1, 1}},
}};

// Builds one cell of the shop grid with every control it can need. The price badge with buyBtn,
// UseBtn, and UsedBtn all sit at the same height and overlap, so they only read properly when the
// item shows one of the three at a time. The id is not checked here and must be a valid index of
// kSkins.
SkinItem* MakeSkinItem(Transform* form, int id, Vector2 at) {
  GameObject* box =
      ui::MakeImage(form, "skin" + std::to_string(id), at, {300, 220}, {0, 0, 0, 0.35f}, "panel");
  auto* item = box->AddComponent<SkinItem>();
  item->id = id;
  item->price = kSkins[id].price;
  Transform* t = &box->transform();
  ui::MakeImage(t, "picture", {0, 40}, {200, 110}, kSkins[id].tint, "car");
  GameObject* badge = ui::MakeImage(t, "priceObj", {-70, -60}, {140, 44}, {0, 0, 0, 0.5f}, "panel");
  ui::MakeImage(&badge->transform(), "coin", {-48, 0}, {34, 34}, Color::white(), "coin");
  item->priceObj = badge;
  item->priceText = ui::MakeLabel(&badge->transform(), "priceText", "", {14, 0}, {100, 40}, 24);
  item->buyBtn = ui::MakeButton(t, "buyBtn", "购买", "Buy", {75, -60}, {130, 50}, ui::kAccent, 24);
  item->UseBtn = ui::MakeButton(t, "UseBtn", "使用", "Use", {0, -60}, {160, 50}, ui::kBlue, 24);
  GameObject* used = ui::MakeImage(t, "UsedBtn", {0, -60}, {160, 50}, ui::kGreen, "panel");
  Text* usedLabel =
      ui::MakeBilingualLabel(&used->transform(), "Text", "使用中", "In use", {0, 0}, {160, 50}, 24);
  Rect(&usedLabel->gameObject())->Stretch();
  item->UsedBtn = used;
  // Has to stay last: by now the id, the price and all the controls are set, whereas the price
  // label is still empty and the overlapping controls have not been told apart.
  item->Refresh();
  return item;
}

GameObject* MakeSkinShopPanel() {
  const Vector2 size{1100, 640};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<SkinShopPanel>("SkinShopPanel", size, form, root);
  ui::MakeBilingualLabel(form, "title", "皮肤商店", "Skin Shop", {0, 270}, {500, 60}, 40);
  GameObject* wallet =
      ui::MakeImage(form, "wallet", {-400, 270}, {230, 56}, {0, 0, 0, 0.45f}, "panel");
  ui::MakeImage(&wallet->transform(), "coinIcon", {-85, 0}, {44, 44}, Color::white(), "coin");
  panel->coins = ui::MakeLabel(&wallet->transform(), "coins", "0", {5, 0}, {120, 50}, 28);
  panel->GetCoinsBtn = ui::MakeButton(&wallet->transform(), "GetCoinsBtn", "+", "+", {90, 0},
                                      {44, 44}, ui::kGreen, 30);
  panel->CloseBtn = ui::MakeCloseButton(form, "CloseBtn", size);
  for (int id = 0; id < static_cast<int>(kSkins.size()); ++id) {
    // Columns are 340 apart for cells 300 wide, and rows 250 apart for cells 220 high. Id 4, for
    // example, has 4 % 3 = 1, so x is -340 + 340 = 0, and being past the first three it takes y =
    // -150: the middle of the lower row.
    const Vector2 at{-340.0f + 340.0f * (id % 3), id < 3 ? 100.0f : -150.0f};
    // Appending in id order keeps skinItems[id] the item with that id.
    panel->skinItems.push_back(MakeSkinItem(form, id, at));
  }
  return root;
}

// A switch: two buttons in one place, of which the panel shows one.
void MakeSwitch(Transform* form, const char* name, const char* zh, const char* en, float y,
                Ref<Button>& open, Ref<Button>& close) {
  // The caption tells the state and the field name the action: open is the grey OFF button, close
  // the green ON one. Both references are the panel's own fields, filled here. The name is also
  // the prefix of the object names, so "music" gives "musicOpenBtn" and "musicCloseBtn".
  ui::MakeBilingualLabel(form, name, zh, en, {-120, y}, {200, 60}, 32);
  open = ui::MakeButton(form, std::string(name) + "OpenBtn", "关", "OFF", {110, y}, {180, 64},
                        ui::kGrey, 28);
  close = ui::MakeButton(form, std::string(name) + "CloseBtn", "开", "ON", {110, y}, {180, 64},
                         ui::kGreen, 28);
}

GameObject* MakeSettingPanel() {
  const Vector2 size{720, 560};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<SettingPanel>("SettingPanel", size, form, root);
  ui::MakeBilingualLabel(form, "title", "设置", "Settings", {0, 220}, {500, 60}, 40);
  MakeSwitch(form, "music", "音乐", "Music", 120, panel->musicOpenBtn, panel->musicCloseBtn);
  MakeSwitch(form, "sound", "音效", "Sound", 30, panel->soundOpenBtn, panel->soundCloseBtn);
  panel->exitBtn =
      ui::MakeButton(form, "exitBtn", "退出游戏", "Quit", {-140, -80}, {240, 70}, ui::kRed, 28);
  panel->logoutBtn = ui::MakeButton(form, "logoutBtn", "退出登录", "Log out", {140, -80}, {240, 70},
                                    ui::kGrey, 28);
  // Both wait for the channel record to say whether they are offered.
  panel->logoutBtn->gameObject().SetActive(false);
  panel->email = ui::MakeLabel(form, "email", "", {0, -190}, {640, 40}, 24);
  panel->email->gameObject().SetActive(false);
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", size);
  return root;
}

GameObject* MakeTipsPanel() {
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<TipsPanel>("TipsPanel", {560, 440}, form, root);
  // Indexed by prize kind: coins, stamina.
  panel->sprites = {GeneratedSprite("coin"), GeneratedSprite("bolt")};
  ui::MakeBilingualLabel(form, "title", "恭喜获得", "You got", {0, 170}, {480, 60}, 40);
  // The picture and the count below start blank, because the prize is not known while the resource
  // is being built.
  panel->image = ui::MakeImage(form, "image", {0, 50}, {140, 140})->GetComponent<Image>();
  panel->countText = ui::MakeLabel(form, "countText", "", {0, -65}, {480, 56}, 34);
  panel->getBtn =
      ui::MakeButton(form, "getBtn", "领取", "Collect", {0, -160}, {240, 76}, ui::kGreen, 30);
  return root;
}

GameObject* MakeMsgPanel() {
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<MsgPanel>("MsgPanel", {640, 360}, form, root);
  panel->message = ui::MakeLabel(form, "message", "", {0, 40}, {560, 180}, 30);
  panel->okBtm = ui::MakeButton(form, "okBtm", "确定", "OK", {0, -120}, {220, 72}, ui::kBlue, 30);
  return root;
}

// The skin index of a script's call, or an error text.
std::string ParseSkin(const SkinShopPanel& shop, const OperationRegistry::Args& args, int& skin) {
  // An empty result means success, and only then may the caller use skin: it can be left unset, or
  // hold an index out of range, when an error text comes back.
  if (args.size() != 1) return "expects one skin index";
  size_t used = 0;
  // std::stoi throws both for text without a number and for one too large for an int. Either way
  // used ends as 0, so the check below reports them alike instead of letting the exception reach
  // the registry.
  try {
    skin = std::stoi(args[0], &used);
  } catch (...) {
    used = 0;
  }
  // Comparing used with the length refuses trailing characters: for "3x" stoi reads 3 and sets
  // used to 1, but the text is 2 long.
  if (used == 0 || used != args[0].size()) return "not a skin index: " + args[0];
  // With the six skins of the table, 5 passes and 6 answers "no skin 6 (0..5)".
  if (skin < 0 || skin >= shop.itemCount())
    return "no skin " + args[0] + " (0.." + std::to_string(shop.itemCount() - 1) + ")";
  return "";
}

template <class T>
void BindPlain(const char* op, void (T::*fn)()) {
  // T is deduced from the method pointer, so the operation is filed under the kTypeName of the
  // class that declares the method.
  OperationRegistry::BindNoArgs<T>(T::kTypeName, op, fn);
}

void RegisterOperations() {
  BindPlain<GetCoinsPanel>("GetCoins", &GetCoinsPanel::GetCoins);
  BindPlain<PackPanel>("GetPackReward", &PackPanel::GetPackReward);
  BindPlain<BrawnPanel>("GetBrawn", &BrawnPanel::GetBrawn);
  BindPlain<TipsPanel>("Collect", &TipsPanel::Collect);
  BindPlain<MsgPanel>("Ok", &MsgPanel::Ok);
  using Shop = SkinShopPanel;
  // Both pairs must have the same type to share this list, so Buy and Use need matching
  // signatures. The lambda copies fn under its own name because a structured binding cannot be
  // captured directly before C++20.
  for (auto [op, fn] : {std::pair{"Buy", &Shop::Buy}, std::pair{"Use", &Shop::Use}})
    OperationRegistry::Bind<Shop>(
        Shop::kTypeName, op,
        [fn = fn](Shop& shop, const OperationRegistry::Args& args) -> std::string {
          int skin = 0;
          std::string error = ParseSkin(shop, args, skin);
          if (!error.empty()) return error;
          (shop.*fn)(skin);
          // Says only that the index was valid and the call was made; whether a purchase went
          // through is not reported.
          return "";
        });
  // No screen opens the shop, so scripts open it themselves.
  OperationRegistry::Register("SkinShopPanel.Open",
                              [](const OperationRegistry::Args& args) -> std::string {
                                if (!args.empty()) return "takes no arguments";
                                // Registered without a panel type, unlike Buy and Use, because the
                                // shop need not exist before this call. A null panel from
                                // ShowPanel becomes the error text.
                                return UIManager::instance().ShowPanel<SkinShopPanel>()
                                           ? ""
                                           : "the skin shop could not be created";
                              });
}

}  // namespace

// Hands over the makers as functions under their resource names, so a panel can be built when its
// name is asked for. Each key is "UI/" plus the name its maker gives the panel root.
void RegisterRewardPanels() {
  Resources::RegisterPrefab("UI/GetCoinsPanel", MakeGetCoinsPanel);
  Resources::RegisterPrefab("UI/PackPanel", MakePackPanel);
  Resources::RegisterPrefab("UI/SkinShopPanel", MakeSkinShopPanel);
  Resources::RegisterPrefab("UI/BrawnPanel", MakeBrawnPanel);
  Resources::RegisterPrefab("UI/SettingPanel", MakeSettingPanel);
  Resources::RegisterPrefab("UI/TipsPanel", MakeTipsPanel);
  Resources::RegisterPrefab("UI/MsgPanel", MakeMsgPanel);
  RegisterOperations();
}

}  // namespace vantrel
