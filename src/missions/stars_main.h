// StarsMain: the manager of the ten hidden bonus pickups of the city, on the
// scene object "MainStars" whose children are the pickups (StarsOne).
//
// A pickup pays GiveCoins once per installation. Its three records (its own
// flag "star-" + ID, the count "findstars" and the coin balance) are staged
// together and committed in one save, so that a crash at any moment leaves
// either none of them or all of them on disk: a pickup can never be found
// again after its coins were kept, nor keep its flag without its coins. The
// coins go to the one balance of the game (BrawnManager), with
// Config::COINS and the key "coins" as its copy, as the mission rewards do.
//
// In free ride the pickups far from the car are switched off in each
// visibility refresh frame; during a mission they keep the state they had
// when it began, and collected ones are never touched again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class StarsOne;

class StarsMain : public Component {
 public:
  static constexpr const char* kObjectName = "MainStars";
  // The divisor of the message: the city hides this many pickups.
  static constexpr int kPickupCount = 10;

  // The pickups among the children, found at creation.
  std::vector<Ref<StarsOne>> allStars;
  // Resources created when a pickup is collected: the burst where it
  // stood and the message object (a FindBonus); empty for none.
  std::string balloonExplode;
  std::string FindBonusUi;
  // Pickups collected so far, from the key "findstars".
  int findStars = 0;
  // The player's car, "Player", found at creation (and again while absent).
  Ref<GameObject> player;
  int GiveCoins = 10000;

  // The two lines of the message for `coins` coins and `found` pickups, in
  // the language of the run.
  static std::string FoundText(int coins);
  static std::string CountText(int found);

  // Collects `star` if it is still available: marks it spent before
  // anything else (the other colliders of the car entering in the same
  // step then find it spent), stages its flag, pays through GetOneMore and
  // switches it off. True when it paid.
  bool Collect(StarsOne& star);
  // A pickup at `pos` has been collected: the count, the burst, the message
  // and the coins, committed in one save with whatever the caller staged.
  void GetOneMore(Vector3 pos);
  // With true, switches on every pickup still available; with false,
  // switches all of them off.
  void ActiveAllStars(bool yes);

  void Awake() override;
  void Update() override;

 private:
  void FindPlayer();
  void ShowMessage();
};

}  // namespace vantrel
