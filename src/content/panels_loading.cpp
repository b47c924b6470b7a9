// The resources of the loading bars, the level selection, the unlock
// panel, the in-game panel and the promotional reward panels, and the
// operations their controls bind.
#include <exception>
#include <string>

#include "content/content.h"
#include "frontend/fd_panels.h"
#include "frontend/level_panel.h"
#include "frontend/load_panel.h"
#include "frontend/sprites.h"
#include "frontend/start_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/unlock_panel.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {

// A full-screen loading screen: the background picture (replaceable by the
// ad service), the title, a caption and the bar near the bottom.
template <class Panel>
GameObject* MakeLoadingScreen(const char* name) {
  // Panel can be any component with formTransForm, bgImg and slider fields; a type lacking one
  // fails to compile. The form is tinted white so that the gradient keeps its own colours, with
  // black behind it.
  ui::PanelParts parts = ui::MakePanel(name, {1280, 720}, Color::black(), Color::white());
  auto* panel = parts.root->AddComponent<Panel>();
  auto* formRect = parts.form->GetComponent<RectTransform>();
  // The picture has to cover the whole screen, so the form gives up its fixed size.
  formRect->Stretch();
  panel->formTransForm = formRect;
  auto* background = parts.form->GetComponent<Image>();
  background->sprite = GeneratedSprite("gradient");
  panel->bgImg = background;
  Transform* form = &parts.form->transform();
  ui::MakeBilingualLabel(form, "title", "警车漂移", "VANTREL DRIVE", {0, 120}, {900, 90}, 64);
  ui::MakeBilingualLabel(form, "caption", "加载中...", "Loading...", {0, -220}, {600, 40}, 28);
  Slider* bar = ui::MakeSlider(form, "slider", {0, -270}, {800, 28});
  // The bar shows progress; the player does not drag it.
  bar->interactable = false;
  panel->slider = bar;
  return parts.root;
}

// StartPanel and LoadPanel get the same tree and differ here only in component type and name.
GameObject* MakeStartPanel() { return MakeLoadingScreen<StartPanel>(StartPanel::kTypeName); }
GameObject* MakeLoadPanel() { return MakeLoadingScreen<LoadPanel>(LoadPanel::kTypeName); }

// Three pages of eight level buttons (four by two), page arrows on either
// side, the unlock button under the grid.
GameObject* MakeLevelPanel() {
  const Vector2 formSize{1040, 620};
  ui::PanelParts parts = ui::MakePanel(LevelPanel::kTypeName, formSize);
  auto* panel = parts.root->AddComponent<LevelPanel>();
  panel->formTransForm = parts.form->GetComponent<RectTransform>();
  Transform* form = &parts.form->transform();
  // The listeners below hold this handle rather than the raw pointer and test it on every press,
  // so a press that finds no panel does nothing.
  Ref<LevelPanel> self(panel);

  ui::MakeBilingualLabel(form, "title", "选择关卡", "Select Level", {0, 250}, {600, 70}, 44);
  constexpr int kPerPage = 8;
  // Rounds up so that a partly filled last page still counts: 24 levels give 31 / 8 = 3 pages, 25
  // would give 32 / 8 = 4.
  constexpr int kPages = (LevelPanel::kLevelCount + kPerPage - 1) / kPerPage;
  for (int p = 0; p < kPages; ++p) {
    GameObject* page = CreateUIObject("page" + std::to_string(p + 1), form);
    page->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 10}, {800, 360});
    panel->pages.push_back(page);
    for (int k = 0; k < kPerPage; ++k) {
      // Levels count from 1 across pages: the third button of the second page has p = 1, k = 2 and
      // is level 11.
      const int level = p * kPerPage + k + 1;
      if (level > LevelPanel::kLevelCount) break;
      // Four columns 200 apart and two rows: k = 5 falls in column 1 of the lower row, at -100,
      // -90.
      const Vector2 at{-300.0f + 200.0f * (k % 4), k < 4 ? 90.0f : -90.0f};
      const std::string number = std::to_string(level);
      Button* button = ui::MakeButton(&page->transform(), "level" + number, number, number, at,
                                      {160, 140}, ui::kBlue, 48);
      // The lock mark is the button's second child, after its label.
      GameObject* lock =
          ui::MakeImage(&button->transform(), "lock", {45, -40}, {48, 48}, Color::white(), "lock");
      // Touches on the mark must pass to the button beneath it.
      lock->GetComponent<Image>()->raycastTarget = false;
      // Copies level, so each button keeps its own number. Whether the level is locked is not
      // tested here; the button's interactable flag has to stop the press.
      button->onClick.AddListener([self, level] {
        if (LevelPanel* levels = self.get()) levels->GetClickLevelID(level);
      });
      // Filled in level order, so level n sits at index n - 1. The GetClickLevelID operation below
      // relies on that.
      panel->levelButtons.push_back(button);
    }
    // Only the first page starts visible.
    page->SetActive(p == 0);
  }
  // Joins a button to a LevelPanel method that takes no arguments. The click sounds first, even
  // when the panel is no longer there to act on.
  auto bind = [self](Button* button, void (LevelPanel::*action)()) {
    button->onClick.AddListener([self, action] {
      BasePanel::ClickSound();
      if (LevelPanel* p = self.get()) (p->*action)();
    });
  };
  bind(ui::MakeButton(form, "prevBtn", "<", "<", {-470, 10}, {70, 140}, ui::kGrey, 48),
       &LevelPanel::PagePrev);
  bind(ui::MakeButton(form, "nextBtn", ">", ">", {470, 10}, {70, 140}, ui::kGrey, 48),
       &LevelPanel::PageNext);
  bind(ui::MakeButton(form, "unlockBtn", "解锁下一关", "Unlock next level", {0, -240}, {340, 80},
                      ui::kAccent, 30),
       &LevelPanel::UnLocked);
  // The close button is placed from the form's size, so it must get the same formSize as
  // MakePanel. It is only stored here, without a listener.
  panel->CloseBtn = ui::MakeCloseButton(form, "CloseBtn", formSize);
  return parts.root;
}

// Both buttons are handed to UnlockPanel without listeners; the UnLockLevel operation reaches the
// panel's method without going through unLockBtn.
GameObject* MakeUnlockPanel() {
  const Vector2 formSize{720, 420};
  ui::PanelParts parts = ui::MakePanel(UnlockPanel::kTypeName, formSize);
  auto* panel = parts.root->AddComponent<UnlockPanel>();
  panel->formTransForm = parts.form->GetComponent<RectTransform>();
  Transform* form = &parts.form->transform();
  ui::MakeBilingualLabel(form, "title", "解锁关卡", "Unlock Level", {0, 140}, {600, 70}, 44);
  ui::MakeImage(form, "lockIcon", {0, 40}, {96, 96}, Color::white(), "lock");
  ui::MakeBilingualLabel(form, "hint", "观看视频即可解锁下一关卡",
                         "Watch a video to unlock the next level", {0, -50}, {640, 50}, 28);
  panel->unLockBtn = ui::MakeButton(form, "unLockBtn", "观看视频", "Watch video", {0, -140},
                                    {300, 80}, ui::kGreen, 32);
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", formSize);
  return parts.root;
}

template <class Panel>
GameObject* MakeRewardPanel(const std::string& chinese, const std::string& english,
                            const std::string& claimChinese, const std::string& claimEnglish) {
  // Shared by FDPanel and FDYPanel, which need the same field names: title, prizeText, claimBtn
  // and closeBtn.
  const Vector2 formSize{720, 460};
  ui::PanelParts parts = ui::MakePanel(Panel::kTypeName, formSize);
  auto* panel = parts.root->AddComponent<Panel>();
  panel->formTransForm = parts.form->GetComponent<RectTransform>();
  Transform* form = &parts.form->transform();
  panel->title = ui::MakeBilingualLabel(form, "title", chinese, english, {0, 160}, {600, 70}, 44);
  ui::MakeImage(form, "gift", {0, 50}, {120, 120}, ui::kAccent, "gift");
  // Starts empty, as the prize is not known when the tree is built.
  panel->prizeText = ui::MakeLabel(form, "prizeText", "", {0, -50}, {500, 50}, 34);
  panel->claimBtn = ui::MakeButton(form, "claimBtn", claimChinese, claimEnglish, {0, -150},
                                   {300, 80}, ui::kGreen, 32);
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", formSize);
  return parts.root;
}

GameObject* MakeFDPanel() {
  return MakeRewardPanel<FDPanel>("幸运福袋", "Lucky Bag", "领取", "Claim");
}
GameObject* MakeFDYPanel() {
  return MakeRewardPanel<FDYPanel>("福袋雨", "Lucky Bag Rain", "看视频领取", "Watch to claim");
}

// An operation without arguments on the first live panel of its type.
template <class Panel>
void BindPlain(const std::string& type, const std::string& op, void (Panel::*action)()) {
  // Panel is deduced from the method pointer, while type is only a string; the caller must keep
  // the two in step.
  OperationRegistry::BindNoArgs<Panel>(type, op, action);
}

void BindOperations() {
  using Args = OperationRegistry::Args;
  // The returned string is the outcome: empty for success, otherwise the message for the script.
  OperationRegistry::Bind<LevelPanel>(
      "LevelPanel", "GetClickLevelID", [](LevelPanel& p, const Args& a) -> std::string {
        if (a.size() != 1) return "usage: LevelPanel.GetClickLevelID LEVEL";
        int level = 0;
        try {
          size_t used = 0;
          // The stoi call stops at the first character that is no digit, so "12x" yields 12 with
          // used = 2 against a length of 3 and is refused below. Empty text, words and numbers too
          // large for an int throw and end in the catch.
          level = std::stoi(a[0], &used);
          if (used != a[0].size()) return "not a level number: " + a[0];
        } catch (const std::exception&) {
          return "not a level number: " + a[0];
        }
        // Bounds the level by the buttons really built, which keeps the index level - 1 valid.
        if (level < 1 || level > static_cast<int>(p.levelButtons.size())) return "no level " + a[0];
        // As a press would: a locked level's button does not react.
        Button* button = p.levelButtons[level - 1].get();
        // A button that no longer exists is reported as locked too, before it could be
        // dereferenced.
        if (!button || !button->interactable) return "level " + a[0] + " is locked";
        // Calls the method itself, not the button's onClick, so the check above is the only thing
        // holding back a locked level.
        p.GetClickLevelID(level);
        return "";
      });
  BindPlain("LevelPanel", "PagePrev", &LevelPanel::PagePrev);
  BindPlain("LevelPanel", "PageNext", &LevelPanel::PageNext);
  BindPlain("LevelPanel", "UnLocked", &LevelPanel::UnLocked);
  BindPlain("UnlockPanel", "UnLockLevel", &UnlockPanel::UnLockLevel);
}
}  // namespace

// Hands over the factories, not finished panels; the names are the keys by which the panels are
// loaded.
void RegisterLoadingPanels() {
  Resources::RegisterPrefab("UI/StartPanel", MakeStartPanel);
  Resources::RegisterPrefab("UI/LoadPanel", MakeLoadPanel);
  Resources::RegisterPrefab("UI/LevelPanel", MakeLevelPanel);
  Resources::RegisterPrefab("UI/UnlockPanel", MakeUnlockPanel);
  Resources::RegisterPrefab("UI/FDPanel", MakeFDPanel);
  Resources::RegisterPrefab("UI/FDYPanel", MakeFDYPanel);
  BindOperations();
}

}  // namespace vantrel
