// The resources of the daily sign-in, the lucky wheel and the nine-box
// draw, and the operations their buttons bind for scripts.
#include <cmath>
#include <string>

#include "content/content.h"
#include "frontend/gird_panel.h"
#include "frontend/sign_panel.h"
#include "frontend/sprites.h"
#include "frontend/turn_panel.h"
#include "frontend/ui_builder.h"
#include "platform/core/operations.h"
#include "platform/core/resources.h"

namespace vantrel {

namespace {

RectTransform* Rect(GameObject* go) { return go->GetComponent<RectTransform>(); }

// A label that fills its parent and takes no touches.
void MakeStretchedLabel(GameObject* parent, const char* zh, const char* en, int fontSize) {
  // The position and size given here are only placeholders, as Stretch then fits the label to its
  // parent.
  Text* label =
      ui::MakeBilingualLabel(&parent->transform(), "Text", zh, en, {0, 0}, {10, 10}, fontSize);
  Rect(&label->gameObject())->Stretch();
}

// ------------------------------------------------------------------ sign-in

SignPanel::CheckInButton MakeDay(Transform* form, int day, Vector2 at, Vector2 size) {
  // Builds one day's cell with all its possible marks. The index runs from 0 to kDays - 1, while
  // the label and the ids that scripts pass run from 1.
  SignPanel::CheckInButton b;
  GameObject* go = ui::MakeImage(form, "checkInButtons" + std::to_string(day), at, size,
                                 {0.22f, 0.3f, 0.5f, 1}, "panel");
  b.button = go->AddComponent<Button>();
  Transform* t = &go->transform();
  const std::string n = std::to_string(day + 1);
  ui::MakeBilingualLabel(t, "dayLabel", "第" + n + "天", "Day " + n, {0, size.y / 2 - 24},
                         {size.x, 36}, 24);
  // The last day gives a car, so it has a wider picture and a name; the other days show the coin
  // count from SignPanel::DayCoins, so the label follows the panel's own figures.
  const bool car = day == SignPanel::kDays - 1;
  ui::MakeImage(t, "rewardIcon", {0, 12}, car ? Vector2{120, 66} : Vector2{64, 64}, Color::white(),
                car ? "car" : "coin");
  if (car) {
    ui::MakeBilingualLabel(t, "rewardCount", "警车4", "Car 4", {0, -38}, {size.x, 34}, 24);
  } else {
    ui::MakeLabel(t, "rewardCount", "X" + std::to_string(SignPanel::DayCoins(day)), {0, -38},
                  {size.x, 34}, 24);
  }
  // The marks lie over the day, each shown in its own state.
  GameObject* signedMark = ui::MakeImage(t, "signedMark", {0, 0}, size, {0, 0, 0, 0.55f}, "panel");
  ui::MakeImage(&signedMark->transform(), "check", {0, 0}, {90, 90}, ui::kGreen, "check");
  b.signedMark = signedMark;
  GameObject* signMark =
      ui::MakeImage(t, "signMark", {0, -size.y / 2 + 26}, {size.x - 20, 40}, ui::kGreen, "panel");
  MakeStretchedLabel(signMark, "签到", "Sign in", 24);
  b.signMark = signMark;
  GameObject* lockedMark = ui::MakeImage(t, "lockedMark", {0, 0}, size, {0, 0, 0, 0.45f}, "panel");
  ui::MakeImage(&lockedMark->transform(), "lock", {0, 0}, {60, 60}, Color::white(), "lock");
  b.lockedMark = lockedMark;
  // The make-up button takes the same strip as signMark: for a cell 190 high both are centred at
  // -95 + 26 = -69. Showing the two together would lay one over the other.
  b.buSignBtn = ui::MakeButton(t, "buSignBtn", "补签", "Make up", {0, -size.y / 2 + 26},
                               {size.x - 20, 40}, ui::kAccent, 22);
  // Every mark starts hidden, so a fresh cell claims no state until the panel switches on the one
  // that applies.
  signedMark->SetActive(false);
  signMark->SetActive(false);
  lockedMark->SetActive(false);
  b.buSignBtn->gameObject().SetActive(false);
  return b;
}

GameObject* MakeSignPanel() {
  const Vector2 size{1000, 600};
  // MakePanelRoot fills in both pointers. The contents go under form, while root is what the
  // prefab has to return.
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<SignPanel>("SignPanel", size, form, root);
  ui::MakeBilingualLabel(form, "title", "七日签到", "7-Day Sign-in", {0, 250}, {600, 60}, 40);
  const Vector2 day{200, 190};
  // The columns are 230 apart for cells 200 wide, leaving gaps of 30. The first row runs from -345
  // to 345 and the second from -230 to 230, so both are centred on the form.
  for (int d = 0; d < SignPanel::kDays; ++d) {
    // Four days on the first row, three on the second.
    const Vector2 at =
        d < 4 ? Vector2{-345.0f + 230.0f * d, 95} : Vector2{-230.0f + 230.0f * (d - 4), -140};
    // Added in day order, so the position in the list is the day's index.
    panel->checkInButtons.push_back(MakeDay(form, d, at, day));
  }
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", size);
  return root;
}

// -------------------------------------------------------------------- wheel

GameObject* MakeTurnPanel() {
  const Vector2 size{980, 620};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<TurnPanel>("TurnPanel", size, form, root);
  // The wheel and its pointer are both placed from this centre and radius. The rim's top is at -10
  // + 250 = 240 and the pointer's middle 10 above it, so its lower part reaches over the rim.
  // Change the values here and both move together.
  const Vector2 centre{-200, -10};
  const float radius = 250;
  GameObject* wheel =
      ui::MakeImage(form, "turnTable", centre, {2 * radius, 2 * radius}, Color::white(), "wheel");
  panel->turnTable = wheel->GetComponent<Image>();
  // Segment p sits (p - 1) x 45 degrees clockwise from the top, so that the
  // wheel turned by (p - 1) x 45 degrees brings it under the pointer.
  for (int p = 1; p <= TurnPanel::kSegments; ++p) {
    // Sine gives x and cosine gives y, which measures the angle clockwise from the top. Segment 1
    // is at 0 degrees, straight up; segment 3 is at 90 degrees, at (155, 0), since 0.62 of the
    // radius is 155.
    const float degrees = (p - 1) * TurnPanel::kSegmentAngle;
    const float rad = degrees * Mathf::Deg2Rad;
    const Vector2 at{radius * 0.62f * std::sin(rad), radius * 0.62f * std::cos(rad)};
    GameObject* seg = CreateUIObject("segment" + std::to_string(p), &wheel->transform());
    Rect(seg)->Place({0.5f, 0.5f}, at, {130, 80});
    // Positive angles turn anticlockwise, hence the minus sign. It makes the top of each label
    // point outwards, so the segment under the pointer reads upright.
    seg->transform().setLocalEulerAngles({0, 0, -degrees});
    // The last segment is the one without a prize. It is finished here, before PrizeOf would be
    // asked about it.
    if (p == TurnPanel::kSegments) {
      ui::MakeBilingualLabel(&seg->transform(), "label", "谢谢参与", "Thanks", {0, 0}, {130, 40},
                             22);
      continue;
    }
    const TurnPanel::Prize prize = TurnPanel::PrizeOf(p);
    ui::MakeImage(&seg->transform(), "icon", {0, 18}, {40, 40}, Color::white(),
                  prize.coins ? "coin" : "bolt");
    ui::MakeLabel(&seg->transform(), "label", "X" + std::to_string(prize.count), {0, -20},
                  {130, 34}, 24);
  }
  // The pointer stays still above the wheel.
  ui::MakeImage(form, "pointer", {centre.x, centre.y + radius + 10}, {26, 70}, ui::kRed, "panel");
  ui::MakeBilingualLabel(form, "title", "幸运转盘", "Lucky Wheel", {260, 230}, {380, 60}, 40);
  // Put together by hand rather than with MakeButton because it holds two rows: the caption above,
  // the coin and the price below.
  GameObject* coinBtn =
      ui::MakeImage(form, "coinDrawBtn", {260, 40}, {320, 100}, ui::kAccent, "panel");
  panel->coinDrawBtn = coinBtn->AddComponent<Button>();
  ui::MakeBilingualLabel(&coinBtn->transform(), "Text", "金币抽奖", "Spin", {0, 20}, {300, 40}, 30);
  ui::MakeImage(&coinBtn->transform(), "coinIcon", {-30, -24}, {34, 34}, Color::white(), "coin");
  // The text comes from the panel's own price field, so the button and the panel start from the
  // same figure. The label is kept in drawPrice so that it can be changed later.
  panel->drawPrice = ui::MakeLabel(&coinBtn->transform(), "drawPrice", std::to_string(panel->price),
                                   {25, -24}, {90, 36}, 26);
  panel->adDrawBtn = ui::MakeButton(form, "adDrawBtn", "看视频抽5次", "Video: 5 spins", {260, -100},
                                    {320, 100}, ui::kGreen, 28);
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", size);
  return root;
}

// ----------------------------------------------------------------- nine-box

GameObject* MakeGirdPanel() {
  const Vector2 size{980, 620};
  Transform* form = nullptr;
  GameObject* root = nullptr;
  auto* panel = ui::MakePanelRoot<GirdPanel>("GirdPanel", size, form, root);
  // Indexed by prize kind: coins, stamina.
  panel->sprites = {GeneratedSprite("coin"), GeneratedSprite("bolt")};
  const Vector2 cell{150, 150};
  for (int b = 0; b < GirdPanel::kBoxes; ++b) {
    // The column is b % 3 and the row b / 3, counted from the top left. Box 0 is at (-385, 145),
    // box 4 at (-220, -20) and box 8 at (-55, -185); a step of 165 leaves 15 between cells.
    const Vector2 at{-220.0f + 165.0f * (b % 3 - 1), 165.0f * (1 - b / 3) - 20};
    ui::MakeImage(form, "cell" + std::to_string(b), at, cell, {0, 0, 0, 0.35f}, "panel");
    // The prize picture lies under its cover; the set-up gives it its
    // picture and count.
    GameObject* img = ui::MakeImage(form, "imgs" + std::to_string(b), {at.x, at.y + 12}, {86, 86});
    // The picture sits 12 above the cell's middle, so the count ends up at 12 - 62 = -50, still
    // inside the cell's lower edge at -75.
    ui::MakeLabel(&img->transform(), "count", "", {0, -62}, {140, 32}, 24);
    panel->imgs.push_back(img->GetComponent<Image>());
    GameObject* cover =
        ui::MakeImage(form, "Items" + std::to_string(b), at, cell, Color::white(), "box");
    auto* item = cover->AddComponent<GirdItem>();
    // The id matches the box's position in both Items and imgs, which are filled in step. Keep the
    // two in the same order, or a cover would no longer belong to the picture beneath it.
    item->id = b;
    panel->Items.push_back(item);
  }
  ui::MakeBilingualLabel(form, "title", "九宫格", "Nine Boxes", {260, 230}, {380, 60}, 40);
  ui::MakeBilingualLabel(form, "hint", "每次打开可免费抽取2次", "2 free boxes each visit",
                         {260, 150}, {400, 40}, 24);
  panel->freeBtn = ui::MakeButton(form, "freeBtn", "免费抽取", "Free draw", {260, 20}, {320, 100},
                                  ui::kAccent, 30);
  panel->openBtn = ui::MakeButton(form, "openBtn", "看视频抽取", "Video draw", {260, -120},
                                  {320, 100}, ui::kGreen, 30);
  // Hidden at first, so a new panel offers the free draw alone.
  panel->openBtn->gameObject().SetActive(false);
  panel->closeBtn = ui::MakeCloseButton(form, "closeBtn", size);
  return root;
}

// ------------------------------------------------------------- operations

// A day id of a script's call (1..7), or an error text.
std::string ParseDay(const OperationRegistry::Args& args, int& id) {
  // The id may be written even when an error comes back, as with "9", so callers must look at the
  // returned text before using it.
  if (args.size() != 1) return "expects one day id (1..7)";
  size_t used = 0;
  try {
    id = std::stoi(args[0], &used);
  } catch (...) {
    // Zero characters used stands for a failed conversion, whether the text had no digits or the
    // number was too large. The next check also refuses trailing text: "3x" uses 1 of its 2
    // characters.
    used = 0;
  }
  if (used == 0 || used != args[0].size()) return "not a day id: " + args[0];
  if (id < 1 || id > SignPanel::kDays) return "no day " + args[0] + " (1..7)";
  return "";
}

// T has to supply kTypeName, the type under which scripts address the operation.
template <class T>
void BindPlain(const char* op, void (T::*fn)()) {
  OperationRegistry::BindNoArgs<T>(T::kTypeName, op, fn);
}

void RegisterOperations() {
  // The member pointer is copied into each lambda, which runs long after the loop has ended. It
  // needs the form fn = fn because C++17 does not let a structured binding be captured by its
  // plain name.
  for (auto [op, fn] :
       {std::pair{"Sign", &SignPanel::Sign}, std::pair{"BuSign", &SignPanel::BuSign}})
    OperationRegistry::Bind<SignPanel>(
        SignPanel::kTypeName, op,
        [fn = fn](SignPanel& panel, const OperationRegistry::Args& args) -> std::string {
          int id = 0;
          // A bad argument returns here, before the panel is touched.
          std::string error = ParseDay(args, id);
          if (!error.empty()) return error;
          (panel.*fn)(id);
          return "";
        });
  BindPlain<TurnPanel>("PlayTurn", &TurnPanel::PlayTurn);
  BindPlain<TurnPanel>("AdPlayTurn", &TurnPanel::AdPlayTurn);
  BindPlain<GirdPanel>("DrawBox", &GirdPanel::DrawBox);
  BindPlain<GirdPanel>("AdDrawBox", &GirdPanel::AdDrawBox);
}

}  // namespace

// The makers are handed over as functions, not as finished panels, and each one returns the root
// of a new panel when it is called.
void RegisterDailyPanels() {
  Resources::RegisterPrefab("UI/SignPanel", MakeSignPanel);
  Resources::RegisterPrefab("UI/TurnPanel", MakeTurnPanel);
  Resources::RegisterPrefab("UI/GirdPanel", MakeGirdPanel);
  RegisterOperations();
}

}  // namespace vantrel
