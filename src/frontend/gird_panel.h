// The nine-box draw: nine covered prizes, opened at random, two for free per
// opening of the panel and then one per video, each box once per save.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "frontend/base_panel.h"

namespace vantrel {

// The cover of one box.
class GirdItem : public Component {
 public:
  int id = 0;     // the box, 0..8
  int state = 0;  // 1 once opened
};

class GirdPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "GirdPanel";
  const char* typeName() const override { return kTypeName; }

  static constexpr int kBoxes = 9;
  // Prize kinds, the index of their picture in `sprites`.
  static constexpr int kCoins = 0;
  static constexpr int kStamina = 1;

  Ref<Button> closeBtn;
  Ref<Button> openBtn;  // a box for a video
  Ref<Button> freeBtn;  // a free box
  std::vector<Ref<GirdItem>> Items;
  std::vector<Ref<Image>> imgs;  // the prize under each cover
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<int> dwIds{0, 1, 2, 3, 4, 5, 6, 7, 8};  // boxes still closed
  int drawCount = 0;
  int drawLimitCount = 2;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // Reads which boxes are open and shows every box.
  void SetUp();
  void DrawBox();
  void AdDrawBox();
  // Opens box `b` and pays its prize; a box already open pays nothing.
  void OnDraw(int b);

  bool VideoPending() const { return videoPending_; }

  struct Prize {
    int type;  // kCoins or kStamina
    int count;
  };
  static Prize PrizeOf(int box);

 private:
  void OpenRandomBox();
  void ShowButtons();
  void ShowBox(int b, bool opened);
  bool initialised_ = false;
  bool videoPending_ = false;
};

}  // namespace vantrel
