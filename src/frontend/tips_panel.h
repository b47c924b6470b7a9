// Shows a prize that has just been won (a picture and a count, or a name
// and an icon) until the player collects it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/base_panel.h"

namespace vantrel {

class TipsPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "TipsPanel";
  const char* typeName() const override { return kTypeName; }

  // Prize kinds, the index of their picture in `sprites`.
  static constexpr int kCoins = 0;
  static constexpr int kStamina = 1;

  Ref<Image> image;
  Ref<Text> countText;
  Ref<Button> getBtn;
  std::vector<std::shared_ptr<Sprite>> sprites;
  // Run when the prize on show is collected.
  std::function<void()> GetAction;

  void Init() override;

  // A prize of kind `type` (kCoins, kStamina) and amount `count`.
  void UpdateContext(int type, int count, std::function<void()> callback = nullptr);
  // A named prize with its own icon.
  void UpdateContext(const std::string& name, std::shared_ptr<Sprite> icon,
                     std::function<void()> callback = nullptr);

  // The collect button: runs the callback of the prize on show, then shows
  // the next waiting prize or hides the panel.
  void Collect();

  size_t waitingCount() const { return waiting_.size(); }

 private:
  struct Prize {
    std::shared_ptr<Sprite> picture;
    std::string caption;
    std::function<void()> callback;
  };
  void Offer(Prize prize);
  void Display(Prize prize);

  bool showing_ = false;       // a prize is on show and not yet collected
  std::deque<Prize> waiting_;  // prizes won while another was on show
};

}  // namespace vantrel
