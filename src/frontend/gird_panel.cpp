/*
 * Runs a draw in which closed boxes are opened at random and their prizes paid. The stored flag of
 * each box is the lasting record; SetUp rebuilds dwIds, the list of closed boxes, from those flags
 * and redraws covers and prizes. DrawBox spends a free turn and AdDrawBox a watched video, and
 * both go through OpenRandomBox to OnDraw, which pays, sets the flag and refreshes the display.
 */
#include "frontend/gird_panel.h"

#include <algorithm>
#include <array>
#include <string>

#include "frontend/ad_show.h"
#include "frontend/main_panel.h"
#include "frontend/tips_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/random.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {

// Indexed by box number, so reordering the rows changes what the boxes of an existing save pay and
// show.
constexpr std::array<GirdPanel::Prize, GirdPanel::kBoxes> kPrizes{{
    {GirdPanel::kCoins, 100},
    {GirdPanel::kStamina, 1},
    {GirdPanel::kCoins, 200},
    {GirdPanel::kStamina, 2},
    {GirdPanel::kCoins, 300},
    {GirdPanel::kStamina, 3},
    {GirdPanel::kCoins, 400},
    {GirdPanel::kStamina, 4},
    {GirdPanel::kCoins, 2000},
}};

bool Opened(int b) { return PlayerPrefs::GetInt(PrefKeys::GirdBox(b), 0) == 1; }

}  // namespace

GirdPanel::Prize GirdPanel::PrizeOf(int box) {
  // A number outside the table gives zero coins instead of reading past its end.
  if (box < 0 || box >= kBoxes) return {kCoins, 0};
  return kPrizes[box];
}

void GirdPanel::Init() {
  WireButton(closeBtn, [] { UIManager::instance().HidePanel<GirdPanel>(); });
  WireButton(freeBtn, [this] { DrawBox(); });
  WireButton(openBtn, [this] { AdDrawBox(); });
  initialised_ = true;
  SetUp();
}

void GirdPanel::ShowPanel() {
  PanelFadeIn();
  // Every opening of the panel brings its own free boxes.
  drawCount = 0;
  // ShowPanel may come before Init, which then does the first SetUp itself.
  if (initialised_) SetUp();
  AdShow::AdOther();
}

void GirdPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void GirdPanel::SetUp() {
  dwIds.clear();
  for (int b = 0; b < kBoxes; ++b) {
    const bool opened = Opened(b);
    if (!opened) dwIds.push_back(b);
    ShowBox(b, opened);
  }
  // The picture list is filled by the scene and may be shorter or longer than the prize table, so
  // both lengths bound the loop.
  for (size_t i = 0; i < imgs.size() && i < static_cast<size_t>(kBoxes); ++i) {
    Image* img = imgs[i].get();
    if (!img) continue;
    const Prize prize = PrizeOf(static_cast<int>(i));
    if (prize.type >= 0 && static_cast<size_t>(prize.type) < sprites.size())
      img->sprite = sprites[prize.type];
    if (Text* count = img->GetComponentInChildren<Text>(true))
      count->text = "X" + std::to_string(prize.count);
  }
  ShowButtons();
}

void GirdPanel::ShowBox(int b, bool opened) {
  for (const Ref<GirdItem>& ref : Items) {
    GirdItem* item = ref.get();
    if (!item || item->id != b) continue;
    item->state = opened ? 1 : 0;
    item->gameObject().SetActive(!opened);
  }
  if (b >= 0 && static_cast<size_t>(b) < imgs.size())
    if (Image* img = imgs[b].get()) img->gameObject().SetActive(opened);
}

void GirdPanel::ShowButtons() {
  const bool freeLeft = drawCount < drawLimitCount;
  if (Button* b = freeBtn.get()) b->gameObject().SetActive(freeLeft);
  // A video is offered only once the free boxes are used and while a box
  // is left to open.
  if (Button* b = openBtn.get()) b->gameObject().SetActive(!freeLeft && !dwIds.empty());
}

void GirdPanel::DrawBox() {
  if (dwIds.empty()) {
    AdShow::AdAlert("恭喜已领取完全部九宫格奖励!",
                    "Congratulations on receiving all the Nine Palaces rewards!");
    return;
  }
  ++drawCount;
  // The turn is counted before the test: with a limit of 2, presses one and two open a box, and a
  // third opens none and just refreshes the buttons.
  if (drawCount <= drawLimitCount) OpenRandomBox();
  ShowButtons();
}

void GirdPanel::AdDrawBox() {
  // With no box left there is nothing to watch a video for; while the
  // video plays a second press asks for nothing.
  if (dwIds.empty() || videoPending_) return;
  videoPending_ = true;
  AdShow::ShowVideo(
      "GirdDraw",
      [this](bool watched) {
        videoPending_ = false;
        if (!watched) {
          AdShow::AdAlert("进行抽奖失败!", "Failed to draw lottery!");
          return;
        }
        // The closed set is checked again because the answer comes after the request, and SetUp
        // may have rebuilt the set in between.
        if (!dwIds.empty()) OpenRandomBox();
        ShowButtons();
      },
      this);
}

void GirdPanel::OpenRandomBox() {
  if (dwIds.empty()) return;
  // The pick is a position in dwIds, not a box number: with boxes 2, 5 and 7 closed, a pick of 1
  // opens box 5.
  const int pick = Random::Range(0, static_cast<int>(dwIds.size()));
  OnDraw(dwIds[pick]);
}

void GirdPanel::OnDraw(int b) {
  if (b < 0 || b >= kBoxes) return;
  // The box leaves the closed set at once, so that no later draw can pick
  // it again; a box that the store already has open pays nothing.
  std::erase(dwIds, b);
  if (Opened(b)) {
    ShowBox(b, true);
    ShowButtons();
    return;
  }
  const Prize prize = PrizeOf(b);
  BrawnManager& store = BrawnManager::instance();
  if (prize.type == kCoins) {
    store.AddCoins(prize.count);
  } else {
    store.AddBrawns(prize.count);
  }
  // This flag is what Opened reads, so it keeps the box out of dwIds at the next SetUp, in this
  // run or a later one.
  PlayerPrefs::SetInt(PrefKeys::GirdBox(b), 1);
  PlayerPrefs::Save();
  ShowBox(b, true);
  ShowButtons();
  MainPanel::RefreshLabels();
  if (TipsPanel* tips = UIManager::instance().ShowPanel<TipsPanel>())
    tips->UpdateContext(prize.type == kCoins ? TipsPanel::kCoins : TipsPanel::kStamina, prize.count,
                        [] { MainPanel::RefreshLabels(); });
}

}  // namespace vantrel
