// ControlAI: keeps a set of AI opponents asleep until the player comes near,
// and removes those the player has left behind.
//
// An opponent wakes when the player is nearer than its waitBeginDist, by
// the Manhattan distance |dx| + |dz|. An awake opponent lying more than
// 120 degrees off the player's heading (behind the player) is removed 5 s
// later. An opponent under chase is exempt: its chase ends it.
//
// Threading: main thread only.
#pragma once

#include <vector>

#include "platform/core/object.h"

namespace vantrel {

class AIMain;

class ControlAI : public Component {
 public:
  static constexpr float kBehindAngle = 120;
  static constexpr float kRemoveDelay = 5;

  std::vector<Ref<AIMain>> allAI;
  Ref<Transform> myPlayer;
  // Opponents that are never removed for lying behind the player.
  std::vector<Ref<AIMain>> exempt;

  void Start() override;
  void Update() override;

  // Adds an opponent after the first frame: it is put to sleep at once, as
  // the first frame does for those set on the scene.
  void Add(AIMain* ai);
  void Exempt(AIMain* ai) { exempt.emplace_back(ai); }
  // Whether the removal of that opponent has been scheduled.
  bool removalScheduled(const AIMain* ai) const;

 private:
  bool IsExempt(const AIMain* ai) const;
  bool started_ = false;
  std::vector<Ref<AIMain>> scheduled_;
};

}  // namespace vantrel
