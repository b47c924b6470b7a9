// The shared canvas and the home panel's resource.
#include "content/content.h"
#include "frontend/bk_music.h"
#include "frontend/main_panel.h"
#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {
// Made without a parent, so it is the root that the front end's panels can hang from.
GameObject* MakeCanvas() {
  GameObject* go = CreateUIObject("Canvas", nullptr);
  auto* canvas = go->AddComponent<Canvas>();
  // Panel coordinates are written for this size, which puts the edges at 640 and 360 units from
  // the centre. The mission canvases repeat both settings so that their layouts scale alike. A
  // match of 0.5 weighs width and height equally on screens of another shape.
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  // The front end's music plays from the canvas, which lives all run long.
  go->AddComponent<BKMusic>();
  return go;
}

// A counter on the top bar: icon, value label and a "+" button.
void MakeCounter(Transform* bar, const std::string& icon, const std::string& label,
                 const std::string& plus, Vector2 at, MainPanel* panel, Ref<Text>& labelField,
                 Ref<Button>& plusField) {
  // Object names grow from label: "coins" gives "coinsBox" and "coinsIcon", while icon names only
  // the sprite. Inside the 230 wide box the icon ends at -61, the label spans -55 to 65 and the
  // button starts at 68.
  GameObject* box = ui::MakeImage(bar, label + "Box", at, {230, 60}, {0, 0, 0, 0.45f}, "panel");
  ui::MakeImage(&box->transform(), label + "Icon", {-85, 0}, {48, 48}, Color::white(), icon);
  // Both fields are references into the panel, so these assignments fill MainPanel directly.
  labelField = ui::MakeLabel(&box->transform(), label, "0", {5, 0}, {120, 50}, 30);
  plusField = ui::MakeButton(&box->transform(), plus, "+", "+", {90, 0}, {44, 44}, ui::kGreen, 30);
  (void)panel;
}

GameObject* MakeMainPanel() {
  ui::PanelParts parts = ui::MakePanel("MainPanel", {1280, 720}, Color(0, 0, 0, 0), Color::white());
  auto* panel = parts.root->AddComponent<MainPanel>();
  Transform* form = &parts.form->transform();
  // The form fills its parent instead of keeping 1280 by 720, so the gradient reaches the edges on
  // other screen shapes.
  parts.form->GetComponent<RectTransform>()->Stretch();
  auto* background = parts.form->GetComponent<Image>();
  background->sprite = GeneratedSprite("gradient");
  panel->bg = background;
  panel->formTransForm = parts.form->GetComponent<RectTransform>();

  ui::MakeBilingualLabel(form, "title", "警车漂移", "VANTREL DRIVE", {0, 230}, {900, 90}, 64);
  // Boxes of 230 centred at -480 and -220 leave a gap of 30 between the two counters.
  MakeCounter(form, "coin", "coins", "coinsBtn", {-480, 310}, panel, panel->coins, panel->coinsBtn);
  MakeCounter(form, "bolt", "brawns", "brawnBtn", {-220, 310}, panel, panel->brawns,
              panel->brawnBtn);
  // Sits just under the brawns counter, whose box ends at 280; this label's top is at 277.
  panel->brawnsTime = ui::MakeLabel(form, "brawnsTime", "0:0", {-220, 262}, {200, 30}, 22);
  panel->settingBtn =
      ui::MakeButton(form, "settingBtn", "设置", "Settings", {560, 310}, {150, 60}, ui::kGrey, 24);

  panel->playBtn =
      ui::MakeButton(form, "playBtn", "开始游戏", "PLAY", {0, 40}, {360, 130}, ui::kAccent, 56);
  panel->shopBtn =
      ui::MakeButton(form, "shopBtn", "车库", "Garage", {0, -110}, {260, 80}, ui::kBlue, 32);

  panel->signBtn =
      ui::MakeButton(form, "signBtn", "签到", "Sign-in", {-500, 120}, {200, 80}, ui::kBlue, 28);
  panel->turnBtn =
      ui::MakeButton(form, "turnBtn", "转盘", "Lucky Wheel", {-500, 20}, {200, 80}, ui::kBlue, 26);
  panel->girdBtn = ui::MakeButton(form, "girdBtn", "九宫格", "Nine Boxes", {-500, -80}, {200, 80},
                                  ui::kBlue, 26);
  panel->packBtn =
      ui::MakeButton(form, "packBtn", "礼包", "Gift Pack", {500, 120}, {200, 80}, ui::kRed, 28);
  panel->drawBtn =
      ui::MakeButton(form, "drawBtn", "抽奖", "Draw", {500, 20}, {200, 80}, ui::kGrey, 28);
  panel->debugBtn = ui::MakeButton(form, "debugBtn", "调试", "Debug", {600, -320}, {70, 40},
                                   Color(1, 1, 1, 0.05f), 14);
  panel->privacyBtn = ui::MakeButton(form, "privacyBtn", "隐私政策", "Privacy", {-540, -310},
                                     {180, 56}, ui::kGrey, 22);
  panel->moveBtn = ui::MakeButton(form, "moveBtn", "更多游戏", "More Games", {-340, -310},
                                  {180, 56}, ui::kGrey, 22);
  // Runs after the four buttons are assigned, because each entry is dereferenced here. The
  // pointers refer to the panel's own fields, and drawBtn is not among the entrances.
  for (Ref<Button>* tile : {&panel->signBtn, &panel->turnBtn, &panel->girdBtn, &panel->packBtn})
    panel->sceneEntrance.push_back(&(*tile)->gameObject());
  return parts.root;
}
}  // namespace

void RegisterHomePanels() {
  Resources::RegisterPrefab("UI/Canvas", MakeCanvas);
  Resources::RegisterPrefab("UI/MainPanel", MakeMainPanel);
}

}  // namespace vantrel
