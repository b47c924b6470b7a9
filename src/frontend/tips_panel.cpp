#include "frontend/tips_panel.h"

#include <utility>

#include "frontend/ui_manager.h"

namespace vantrel {

void TipsPanel::Init() {
  WireButton(
      getBtn, [this] { Collect(); }, false);
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> callback) {
  Prize prize;
  if (type >= 0 && static_cast<size_t>(type) < sprites.size()) prize.picture = sprites[type];
  prize.caption = "X" + std::to_string(count);
  prize.callback = std::move(callback);
  Offer(std::move(prize));
}

void TipsPanel::UpdateContext(const std::string& name, std::shared_ptr<Sprite> icon,
                              std::function<void()> callback) {
  Offer({std::move(icon), name, std::move(callback)});
}

void TipsPanel::Offer(Prize prize) {
  // Two prizes can be won before the first is collected (two quick draws):
  // the second waits its turn, so that neither its picture nor the first
  // prize's callback is lost.
  if (showing_) {
    waiting_.push_back(std::move(prize));
    return;
  }
  Display(std::move(prize));
}

void TipsPanel::Display(Prize prize) {
  showing_ = true;
  if (Image* i = image.get()) i->sprite = prize.picture;
  if (Text* t = countText.get()) t->text = prize.caption;
  GetAction = std::move(prize.callback);
}

void TipsPanel::Collect() {
  // A tap during the slide-out, or with nothing on show, collects nothing:
  // each callback runs once.
  if (!showing_ || hiding()) return;
  ClickSound();
  showing_ = false;
  auto action = std::move(GetAction);
  GetAction = nullptr;
  if (!waiting_.empty()) {
    Prize next = std::move(waiting_.front());
    waiting_.pop_front();
    Display(std::move(next));
  } else {
    UIManager::instance().HidePanel<TipsPanel>();
  }
  // Last, because the callback may win the next prize (the wheel's chain of
  // spins) and that prize must find the panel in its new state.
  if (action) action();
}

}  // namespace vantrel
