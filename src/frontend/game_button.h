// The in-game panel's hold button: it reports the finger going down (and
// entering) and the finger lifting, and nothing while it is held, so a held
// button drives until it is let go.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

class GameButton : public Component,
                   public IPointerDownHandler,
                   public IPointerEnterHandler,
                   public IPointerUpHandler {
 public:
  using EventList = std::vector<std::function<void()>>;

  // Each list is filled by code or left unset; an unset list is skipped.
  std::optional<EventList> onPointerDown;
  std::optional<EventList> onPointerUp;
  std::optional<EventList> onPointerEnter;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  static void Invoke(const std::optional<EventList>& list);
};

}  // namespace vantrel
