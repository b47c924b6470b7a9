// Pointer events of the retained-mode UI: raycasts and routing.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"

namespace vantrel {

namespace {
// Depth-first, drawing order: later entries are drawn on top.
void CollectTargets(GameObject& go, std::vector<Graphic*>& out) {
  if (!go.activeInHierarchy()) return;
  for (Graphic* g : go.GetComponents<Graphic>())
    if (g->raycastTarget && g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* child : go.transform().children()) CollectTargets(child->gameObject(), out);
}

// The first object at or above `go` with a live component of type H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
  return nullptr;
}

// Runs `fn` on every live component of type H of `go`, as a widget's
// parts (its button and its press animation) all hear the same event.
template <class H, class F>
void Execute(GameObject* go, F&& fn) {
  if (!go) return;
  std::vector<std::pair<H*, std::weak_ptr<const void>>> handlers;
  for (const auto& c : go->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled())
      handlers.emplace_back(h, c->lifeToken());
  for (auto& [h, token] : handlers)
    if (!token.expired()) fn(*h);
}

// Every object from `go` up to the root, nearest first.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> chain;
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    chain.push_back(&t->gameObject());
  return chain;
}

void SendEnterExit(GameObject* from, GameObject* to, const PointerEventData& e) {
  const auto oldChain = Chain(from), newChain = Chain(to);
  auto contains = [](const std::vector<GameObject*>& v, GameObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  for (GameObject* g : oldChain)
    if (!contains(newChain, g))
      Execute<IPointerExitHandler>(g, [&](auto& h) { h.OnPointerExit(e); });
  for (GameObject* g : newChain)
    if (!contains(oldChain, g))
      Execute<IPointerEnterHandler>(g, [&](auto& h) { h.OnPointerEnter(e); });
}
}  // namespace

EventSystem::EventSystem(Engine& engine) {
  engine.AddHook(Engine::Hook::BeforeUpdate, [this] { Process(); });
}

EventSystem* EventSystem::current() {
  Engine* e = Engine::current();
  return e ? &e->service<EventSystem>() : nullptr;
}

GameObject* EventSystem::RaycastTop(Vector2 p) const {
  std::vector<Graphic*> targets;
  for (Canvas* canvas : ActiveCanvases()) CollectTargets(canvas->gameObject(), targets);
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    Graphic* g = *it;
    if (!GroupBlocksRaycasts(g->gameObject())) continue;
    auto* rt = g->gameObject().GetComponent<RectTransform>();
    if (rt && rt->ContainsScreenPoint(p)) return &g->gameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverInteractable(Vector2 screenPoint) const {
  // The object that the press would reach, as Process routes it: the
  // nearest one at or above the top raycast target with a pointer handler.
  GameObject* hit = RaycastTop(screenPoint);
  if (!hit) return false;
  for (GameObject* go : Chain(hit)) {
    bool takesPointer = false, hasSelectable = false, interactable = false;
    for (const auto& c : go->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (dynamic_cast<IPointerDownHandler*>(c.get()) ||
          dynamic_cast<IPointerClickHandler*>(c.get()) ||
          dynamic_cast<IPointerUpHandler*>(c.get()) || dynamic_cast<IDragHandler*>(c.get()))
        takesPointer = true;
      if (auto* s = dynamic_cast<Selectable*>(c.get())) {
        hasSelectable = true;
        interactable = interactable || s->IsInteractable();
      }
    }
    if (!takesPointer) continue;
    return hasSelectable ? interactable : GroupInteractable(*go);
  }
  return false;
}

bool EventSystem::IsPointerOverInteractable(int fingerId) const {
  for (const Touch& touch : Input::touches())
    if (touch.fingerId == fingerId) return IsPointerOverInteractable(touch.position);
  return false;
}

void EventSystem::Process() {
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& touch : touches) {
    PointerEventData e;
    e.pointerId = touch.fingerId;
    e.position = touch.position;
    e.delta = touch.deltaPosition;
    GameObject* hit = RaycastTop(touch.position);

    if (touch.phase == TouchPhase::Began) {
      Pointer& p = pointers_[touch.fingerId];
      p = Pointer{};
      p.pressPosition = e.pressPosition = touch.position;
      p.lastPosition = touch.position;
      SendEnterExit(nullptr, hit, e);
      p.hover = hit;
      GameObject* down = HandlerObject<IPointerDownHandler>(hit);
      p.click = HandlerObject<IPointerClickHandler>(hit);
      p.press = down ? down : p.click.get();
      p.drag = HandlerObject<IDragHandler>(hit);
      GameObject* selectable = HandlerObject<Selectable>(hit);
      selected_ = selectable;
      Execute<IPointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(e); });
      continue;
    }

    auto found = pointers_.find(touch.fingerId);
    if (found == pointers_.end()) continue;  // began before the UI was listening
    Pointer& p = found->second;
    e.pressPosition = p.pressPosition;

    if (hit != p.hover.get()) {
      SendEnterExit(p.hover.get(), hit, e);
      p.hover = hit;
    }
    if (touch.position != p.lastPosition)
      Execute<IDragHandler>(p.drag.get(), [&](auto& h) { h.OnDrag(e); });
    p.lastPosition = touch.position;

    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      Execute<IPointerUpHandler>(p.press.get(), [&](auto& h) { h.OnPointerUp(e); });
      // A click needs the release over the object that would take it.
      if (touch.phase == TouchPhase::Ended && p.click.get() &&
          HandlerObject<IPointerClickHandler>(hit) == p.click.get())
        Execute<IPointerClickHandler>(p.click.get(), [&](auto& h) { h.OnPointerClick(e); });
      SendEnterExit(p.hover.get(), nullptr, e);
      pointers_.erase(touch.fingerId);
    }
  }
}

}  // namespace vantrel
