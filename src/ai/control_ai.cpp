/*
 * Each Update drops dead references, then takes the opponents one by one: a sleeping one is woken
 * once the player is near, an awake one far enough behind gets a delayed Destroy. Start and Add
 * put opponents to sleep, and the object's own active flag tells the two states apart. The exempt
 * and scheduled_ lists hold back a removal.
 */
#include "ai/control_ai.h"

#include <algorithm>

#include "ai/ai_main.h"
#include "state/utils.h"

namespace vantrel {

void ControlAI::Start() {
  started_ = true;
  if (!myPlayer)
    if (GameObject* player = GameObject::Find("Player")) myPlayer = &player->transform();
  for (const Ref<AIMain>& ai : allAI)
    if (AIMain* opponent = ai.get()) opponent->gameObject().SetActive(false);
}

void ControlAI::Add(AIMain* ai) {
  if (!ai) return;
  allAI.emplace_back(ai);
  // Before Start an opponent is only listed, as Start then switches off the whole list.
  if (started_) ai->gameObject().SetActive(false);
}

bool ControlAI::IsExempt(const AIMain* ai) const {
  return std::any_of(exempt.begin(), exempt.end(),
                     [ai](const Ref<AIMain>& e) { return e.get() == ai; });
}

bool ControlAI::removalScheduled(const AIMain* ai) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(),
                     [ai](const Ref<AIMain>& e) { return e.get() == ai; });
}

void ControlAI::Update() {
  // The lookup repeats until a player is found; meanwhile nobody is woken, but removals still go
  // ahead.
  if (!myPlayer)
    if (GameObject* player = GameObject::Find("Player")) myPlayer = &player->transform();
  const Transform* player = myPlayer.get();
  // Gone opponents drop out of the lists, so they stay as long as the set.
  auto gone = [](const Ref<AIMain>& ai) { return !ai; };
  // Must precede the loop below, which uses each reference without a null check.
  allAI.erase(std::remove_if(allAI.begin(), allAI.end(), gone), allAI.end());
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), gone), scheduled_.end());
  exempt.erase(std::remove_if(exempt.begin(), exempt.end(), gone), exempt.end());
  for (const Ref<AIMain>& ref : allAI) {
    AIMain* ai = ref.get();
    GameObject& go = ai->gameObject();
    if (go.activeSelf()) {
      // Scheduled once: the first notice stands, as a repeated one would
      // only queue the same removal again.
      if (ai->AnglePlayer > kBehindAngle && !IsExempt(ai) && !removalScheduled(ai)) {
        scheduled_.emplace_back(ai);
        Object::Destroy(&go, kRemoveDelay);
      }
    } else if (player && Utils::DistanceFast(player->position(), ai->transform().position()) <
                             ai->waitBeginDist) {
      go.SetActive(true);
    }
  }
}

}  // namespace vantrel
