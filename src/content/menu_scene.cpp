/*
 * Builds the menu scene in code: a camera, a canvas with its background, a music source and a set
 * of full-size pages, all tied to one Menu46 component. The page builders store pointers to their
 * widgets in that component's fields, and the widgets' listeners capture the same raw pointer and
 * call back into it. No page is shown or hidden here; that is left to the component, which stays
 * inactive until every field is wired. Many of its methods are also bound by name in the operation
 * registry, once per process.
 */
#include "content/menu_scene.h"

#include <functional>
#include <string>

#include "frontend/sprites.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "hud/credit_text.h"
#include "hud/menu46.h"
#include "platform/audio/audio.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"

namespace vantrel {

namespace {

// Adds a listener and replaces none, so calling it twice on one button runs both functions on a
// click. A null button is skipped.
void OnClick(Button* button, std::function<void()> fn) {
  if (button) button->onClick.AddListener(std::move(fn));
}

// Stretches the page over its parent, so pages with the same parent cover the same area and a page
// nested in another fills that one.
GameObject* Page(Transform* canvas, const char* name) {
  GameObject* go = CreateUIObject(name, canvas);
  go->GetComponent<RectTransform>()->Stretch();
  return go;
}

// A tick box with its label; the tick is the toggle's graphic.
Toggle* MakeToggle(Transform* parent, const char* name, const char* chinese, const char* english,
                   Vector2 at) {
  // The label is a sibling of the box, not its child, so hiding or moving the box alone leaves the
  // text where it is. Its offset clears the box: with at.x = -160 the box spans -188 to -132, and
  // the label, centred on 30 and 300 wide, starts at -120.
  GameObject* box = ui::MakeImage(parent, name, at, {56, 56}, ui::kGrey, "panel");
  auto* toggle = box->AddComponent<Toggle>();
  toggle->graphic =
      ui::MakeImage(&box->transform(), "Checkmark", {0, 0}, {44, 44}, ui::kGreen, "check");
  ui::MakeBilingualLabel(parent, std::string(name) + "Label", chinese, english, {at.x + 190, at.y},
                         {300, 56}, 28, TextAnchor::MiddleLeft);
  return toggle;
}

// The inner pages' backdrop: a dark slate from top to bottom, so that the
// white texts of the pages and the credits read on it.
std::shared_ptr<Sprite> InnerBackground() {
  constexpr int kHeight = 64;
  auto texture = std::make_shared<Texture2D>(2, kHeight, "MenuInner");
  // The colour depends on the row alone, so two columns are enough. Dividing by kHeight - 1 lets
  // the last row reach the second colour exactly: row 0 gives 0, row 63 gives 63 / 63 = 1.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 2; ++x)
      texture->SetPixel(x, y,
                        Color::Lerp({0.08f, 0.09f, 0.13f, 1}, {0.2f, 0.23f, 0.32f, 1},
                                    static_cast<float>(y) / (kHeight - 1)));
  return MakeSprite("MenuInner", texture);
}

// Each page with this button calls the same onClickBack without saying which page it came from, so
// the menu has to know that itself. The listener keeps a bare pointer: the menu must live as long
// as the button can be clicked.
Button* BackButton(Transform* page, Menu46* menu) {
  Button* b =
      ui::MakeButton(page, "BtBack", "返回", "Back", {-520, -290}, {180, 64}, ui::kGrey, 26);
  OnClick(b, [menu] { menu->onClickBack(); });
  return b;
}

void BindOperations() {
  // The registry holds methods of the class, not of one menu object, so a single pass serves each
  // later build of the scene.
  static bool bound = false;
  if (bound) return;
  bound = true;
  using M = Menu46;
  // The braced list compiles only while its pairs share one type. The names decay to const char*,
  // and each method must have the same signature; an overloaded method, or one that takes an
  // argument, would break the deduction.
  for (auto [op, fn] :
       {std::pair{"onClickOption", &M::onClickOption}, std::pair{"onClickAbout", &M::onClickAbout},
        std::pair{"onClickPub", &M::onClickPub},
        std::pair{"onClickStoryMode", &M::onClickStoryMode},
        std::pair{"onClickBack", &M::onClickBack}, std::pair{"onClickQuitNo", &M::onClickQuitNo},
        std::pair{"onClickQuitYes", &M::onClickQuitYes},
        std::pair{"onClickQuitRate", &M::onClickQuitRate},
        std::pair{"onClickOptionSound", &M::onClickOptionSound},
        std::pair{"onClickOptionLefthand", &M::onClickOptionLefthand},
        std::pair{"onClickGarage", &M::onClickGarage},
        std::pair{"onClickLoading", &M::onClickLoading}, std::pair{"onClickPlay", &M::onClickPlay},
        std::pair{"onClickPlayAbort", &M::onClickPlayAbort},
        std::pair{"setRateAndTabStar", &M::setRateAndTabStar}})
    OperationRegistry::BindNoArgs<M>("Menu46", op, fn);
}

void BuildHome(Transform* canvas, Menu46* menu) {
  GameObject* home = Page(canvas, "uiMenu");
  menu->uiMenu = home;
  Transform* t = &home->transform();
  ui::MakeLabel(t, "title", "VANTREL DRIVE", {0, 280}, {800, 90}, 64);
  // The totals start out empty; the menu writes them through these fields.
  menu->KMtext = ui::MakeLabel(t, "KMtext", "", {-330, 150}, {560, 44}, 28, TextAnchor::MiddleLeft);
  menu->Speedtext =
      ui::MakeLabel(t, "Speedtext", "", {-330, 100}, {560, 44}, 28, TextAnchor::MiddleLeft);
  menu->Startext =
      ui::MakeLabel(t, "Startext", "", {-330, 50}, {560, 44}, 28, TextAnchor::MiddleLeft);
  ui::MakeImage(t, "coinIcon", {-580, -10}, {44, 44}, Color::white(), "coin");
  menu->StarNbLabel =
      ui::MakeLabel(t, "StarNbLabel", "", {-330, -10}, {440, 44}, 32, TextAnchor::MiddleLeft);
  // Drive leads to the loading step, not straight to the game: onClickPlay hangs on the GO button
  // of the loading page.
  OnClick(ui::MakeButton(t, "BtPlay", "开车", "Drive", {330, 140}, {300, 80}, ui::kAccent, 34),
          [menu] { menu->onClickLoading(); });
  OnClick(ui::MakeButton(t, "BtGarage", "车库", "Garage", {330, 45}, {300, 72}, ui::kBlue, 28),
          [menu] { menu->onClickGarage(); });
  OnClick(ui::MakeButton(t, "BtStoryMode", "故事模式", "Story mode", {330, -40}, {300, 72},
                         ui::kBlue, 28),
          [menu] { menu->onClickStoryMode(); });
  OnClick(ui::MakeButton(t, "BtOption", "选项", "Options", {-120, -290}, {200, 64}, ui::kGrey, 26),
          [menu] { menu->onClickOption(); });
  OnClick(ui::MakeButton(t, "BtAbout", "关于", "About", {100, -290}, {200, 64}, ui::kGrey, 26),
          [menu] { menu->onClickAbout(); });
  OnClick(
      ui::MakeButton(t, "BtPub", "更多游戏", "More games", {320, -290}, {200, 64}, ui::kGrey, 26),
      [menu] { menu->onClickPub(); });
  // The car on show beside the totals.
  GameObject* model = ui::MakeImage(canvas, "my3DModel", {0, -170}, {260, 130}, ui::kAccent, "car");
  // The picture's parent is the canvas, not the home page, so switching uiMenu off does not hide
  // it. The menu needs this field to show or hide it separately.
  menu->my3DModel = model;
}

void BuildPages(Transform* canvas, Menu46* menu) {
  GameObject* option = Page(canvas, "uiOption");
  menu->uiOption = option;
  Transform* o = &option->transform();
  ui::MakeBilingualLabel(o, "title", "选项", "Options", {0, 260}, {600, 70}, 48);
  menu->optSound = MakeToggle(o, "optSound", "全部静音", "Mute all", {-160, 80});
  menu->optLefthand = MakeToggle(o, "optLefthand", "左手模式", "Left-handed", {-160, -20});
  // The toggle's new value is dropped here and in the next listener, so the handlers are told only
  // that something changed.
  menu->optSound->onValueChanged.AddListener([menu](bool) { menu->onClickOptionSound(); });
  menu->optLefthand->onValueChanged.AddListener([menu](bool) { menu->onClickOptionLefthand(); });
  BackButton(o, menu);

  GameObject* about = Page(canvas, "uiAbout");
  menu->uiAbout = about;
  about->AddComponent<CreditText>();
  BackButton(&about->transform(), menu);

  GameObject* story = Page(canvas, "uiStoryMode");
  menu->uiStoryMode = story;
  ui::MakeBilingualLabel(&story->transform(), "storyText", "故事模式即将推出",
                         "Story mode is coming soon", {0, 60}, {800, 80}, 36);
  OnClick(ui::MakeButton(&story->transform(), "BtStoryLink", "了解更多", "Learn more", {0, -60},
                         {260, 64}, ui::kBlue, 26),
          [menu] { menu->onClickStoryLink(); });
  BackButton(&story->transform(), menu);

  // The promotion page and, on the same board, the quit question.
  GameObject* pub = Page(canvas, "uiPub");
  // uiPubIas and uiPubQuit are children of this page, so either one shows only while uiPub is
  // active too. The same holds one level down for the two answer rows inside uiPubQuit.
  menu->uiPub = pub;
  Transform* p = &pub->transform();
  GameObject* ias = Page(p, "uiPubIas");
  menu->uiPubIas = ias;
  ui::MakeBilingualLabel(&ias->transform(), "pubText", "更多精彩游戏", "More great games", {0, 120},
                         {800, 80}, 40);
  OnClick(ui::MakeButton(&ias->transform(), "BtFB", "关注我们", "Follow us", {0, 0}, {260, 64},
                         ui::kBlue, 26),
          [menu] { menu->onClickFB(); });
  BackButton(&ias->transform(), menu);
  GameObject* quit = Page(p, "uiPubQuit");
  menu->uiPubQuit = quit;
  ui::MakeBilingualLabel(&quit->transform(), "quitText", "确定要退出吗?",
                         "Do you really want to quit?", {0, 140}, {800, 80}, 40);
  GameObject* yn = Page(&quit->transform(), "uiPubQuitYN");
  menu->uiPubQuitYN = yn;
  GameObject* ynr = Page(&quit->transform(), "uiPubQuitYNR");
  menu->uiPubQuitYNR = ynr;
  // Both rows have Yes and No; the second adds the rating button. The buttons are 220 wide, so two
  // at -140 and 140 leave a gap of 60, while three at -260, 0 and 260 leave gaps of 40. The rows
  // overlap, so only one should be active at a time.
  for (GameObject* choice : {yn, ynr}) {
    Transform* c = &choice->transform();
    const bool rate = choice == ynr;
    OnClick(ui::MakeButton(c, "BtQuitYes", "是", "Yes", {rate ? -260.0f : -140.0f, 0}, {220, 72},
                           ui::kRed, 30),
            [menu] { menu->onClickQuitYes(); });
    OnClick(ui::MakeButton(c, "BtQuitNo", "否", "No", {rate ? 0.0f : 140.0f, 0}, {220, 72},
                           ui::kGreen, 30),
            [menu] { menu->onClickQuitNo(); });
    if (rate)
      OnClick(ui::MakeButton(c, "BtQuitRate", "给我们评分", "Rate us", {260, 0}, {220, 72},
                             ui::kAccent, 30),
              [menu] { menu->onClickQuitRate(); });
  }

  GameObject* loading = Page(canvas, "uiLoading");
  menu->uiLoading = loading;
  Transform* l = &loading->transform();
  menu->Loading = ui::MakeLabel(l, "Loading", "LOADING", {0, 120}, {600, 80}, 48);
  // BtGo, BtLoading and BtPleasewait share one position and size, as three states of a single
  // button. Nothing here hides any of them; the menu picks the one to show through its fields.
  // Only BtGo reacts to a click, the other two being plain pictures.
  Button* go = ui::MakeButton(l, "BtGo", "出发!", "GO!", {0, -40}, {300, 90}, ui::kGreen, 40);
  OnClick(go, [menu] { menu->onClickPlay(); });
  menu->BtGo = &go->gameObject();
  menu->BtLoading = ui::MakeImage(l, "BtLoading", {0, -40}, {300, 90}, ui::kGrey, "panel");
  ui::MakeBilingualLabel(&menu->BtLoading->transform(), "Text", "请稍候", "Preparing...", {0, 0},
                         {300, 90}, 30);
  menu->BtPleasewait = ui::MakeImage(l, "BtPleasewait", {0, -40}, {300, 90}, ui::kGrey, "panel");
  ui::MakeBilingualLabel(&menu->BtPleasewait->transform(), "Text", "请稍候...", "Please wait...",
                         {0, 0}, {300, 90}, 30);
  // Not made with BackButton, although it looks the same: leaving this page has to call
  // onClickPlayAbort instead of onClickBack, and the menu needs the object itself in BtHome.
  Button* home =
      ui::MakeButton(l, "BtHome", "返回", "Back", {-520, -290}, {180, 64}, ui::kGrey, 26);
  OnClick(home, [menu] { menu->onClickPlayAbort(); });
  menu->BtHome = &home->gameObject();
}

}  // namespace

// Call this once per scene load, as each call creates new objects. The order matters: the menu
// component must exist before the page builders run, since they write to its fields, and it must
// not wake until they are done.
void BuildLegacyMenu() {
  BindOperations();
  // The front end's panels outlive scene loads; none belongs here.
  UIManager::instance().HideAllPanels();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>();

  GameObject* canvasObject = CreateUIObject("MenuCanvas", nullptr);
  canvasObject->AddComponent<Canvas>();
  Transform* canvas = &canvasObject->transform();
  GameObject* bg =
      ui::MakeImage(canvas, "background", {0, 0}, {1280, 720}, Color::white(), "gradient");
  // Replaces the fixed 1280 x 720 size, so that the picture covers the canvas at other proportions
  // too.
  bg->GetComponent<RectTransform>()->Stretch();

  GameObject* musicObject = GameObject::Create("MenuMusic");
  auto* music = musicObject->AddComponent<AudioSource>();
  music->clip = Resources::Load<AudioClip>("Sounds/Music");
  music->loop = true;

  // The menu wakes after its pages exist, so that it fills them.
  GameObject* holder = GameObject::Create("Menu46");
  holder->SetActive(false);
  auto* menu = holder->AddComponent<Menu46>();
  menu->background = bg->GetComponent<Image>();
  // The same sprite the background was made with, kept so that the menu can put it back after
  // showing the inner pages' slate.
  menu->background1 = GeneratedSprite("gradient");
  menu->background2 = InnerBackground();
  menu->music = music;
  BuildHome(canvas, menu);
  BuildPages(canvas, menu);
  // Placed on the canvas rather than on a page, so it does not depend on which page is active. The
  // field takes the label's object, not its Text.
  menu->FPS = &ui::MakeLabel(canvas, "FPS", "", {560, 330}, {140, 40}, 22)->gameObject();
  // Must stay the last step: a field wired after this line would still be unset when the menu
  // wakes.
  holder->SetActive(true);
}

}  // namespace vantrel
