#include "frontend/game_button.h"

namespace vantrel {

void GameButton::Invoke(const std::optional<EventList>& list) {
  if (!list) return;
  // A callback may change the lists (a panel rewiring itself); run a copy.
  const EventList callbacks = *list;
  for (const auto& callback : callbacks)
    if (callback) callback();
}

void GameButton::OnPointerDown(const PointerEventData&) { Invoke(onPointerDown); }
void GameButton::OnPointerEnter(const PointerEventData&) { Invoke(onPointerEnter); }
void GameButton::OnPointerUp(const PointerEventData&) { Invoke(onPointerUp); }

}  // namespace vantrel
