// Pursuit: the police chases of free ride.
//
// A suspect car appears on one of the city's routes (a chain of waypoint
// groups) with a siren alert that the player accepts or declines; an
// unanswered alert is declined after offerSeconds. Once accepted, the
// suspect flees along its route, asleep until the player comes near, with
// the AI helicopter overhead. The player catches it by staying within
// catchDistance of it for catchSeconds, or by ramming it until it stops
// for good; it escapes at the end of its route or when chaseSeconds have
// passed. A catch pays `reward` coins once.
//
// Pursuits happen only in free ride (no mission prepared or running):
// preparing a mission ends one that is running. At most one pursuit starts
// per cooldownSeconds of free-ride driving; one is offered by itself after
// firstOfferAfter seconds of it, and again each cooldown after the last
// start or refusal.
//
// The pursuit is the suspect's chase controller: the suspect's AIMain
// reports the end of its route (escaped) and its knock-out (caught).
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ai/chase_controller.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class AIChecks;
class AIMain;
class AiPointToPointMove;
class AudioSource;
class ControlAI;

class Pursuit : public ChaseController {
 public:
  static constexpr const char* kObjectName = "Pursuit";

  enum class State { Idle, Offered, Chasing, Caught, Escaped, Declined };
  static const char* StateName(State state);

  // A route: its name and its first waypoint group.
  struct Route {
    std::string name;
    Ref<AIChecks> first;
  };

  float catchDistance = 8;
  float catchSeconds = 3;
  float chaseSeconds = 120;
  float offerSeconds = 10;
  float cooldownSeconds = 180;
  float firstOfferAfter = 90;
  // How long a result (caught, escaped, declined) stays before the next
  // pursuit may be offered, and the suspect and helicopter are removed.
  float resultSeconds = 5;
  int reward = 300;
  // The suspect wakes when the player is this near, by |dx| + |dz|.
  float wakeDistance = 250;
  // The helicopter holds this far above the suspect.
  float helicopterHeight = 32;
  // Routes start at least this far from the player (straight line), so the
  // suspect does not appear under the player's wheels.
  float minStartDistance = 80;
  bool autoOffer = true;
  std::string suspectResource = "ai/SuspectCar";
  std::string helicopterResource = "ai/Helicopter";
  std::vector<Route> routes;
  Ref<ControlAI> controlAI;
  Ref<AudioSource> alertSound;
  // Puts the driving component on a new suspect (set by the content that
  // builds the scene); the suspect's AIMain is set up already.
  std::function<void(GameObject& suspect, AIMain& ai)> equipSuspect;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Offers a pursuit on the named route, or on the route starting nearest
  // the player (beyond minStartDistance) when `route` is empty. Returns ""
  // or why no pursuit can be offered now.
  std::string Offer(const std::string& route = "");
  // Answers the alert. Accept returns "" or why the chase could not start.
  std::string Accept();
  void Decline();

  void finishOK() override;
  void isOUT(bool out) override;

  State state() const { return state_; }
  const std::string& routeName() const { return route_; }
  // Seconds of free-ride driving in this scene so far.
  float freeRideTime() const { return freeRideTime_; }
  // Seconds until a pursuit may start (0 when one may start now).
  float startsIn() const;
  // Seconds left to answer the alert, or of the chase; 0 otherwise.
  float offerLeft() const;
  float timeLeft() const;
  // Seconds the player has stayed within catchDistance so far.
  float nearTime() const { return nearTime_; }
  // The player's distance to the suspect, or a negative value without one.
  float distance() const;
  int coinsPaid() const { return coinsPaid_; }
  GameObject* suspect() const { return suspect_.get(); }
  GameObject* helicopter() const { return helicopter_.get(); }
  // Whether the current result ended by auto-decline.
  bool autoDeclined() const { return autoDeclined_; }

  // True in free ride: no mission prepared, running or finished.
  static bool InFreeRide();

 private:
  const Route* FindRoute(const std::string& name) const;
  Transform* Player() const;
  void UpdateChase(float dt);
  void Finish(State result);
  void RemoveActors();

  State state_ = State::Idle;
  std::string route_;
  float freeRideTime_ = 0;
  float lastStart_ = -1;  // free-ride time of the last start, -1 for none
  float nextOffer_ = 0;   // free-ride time of the next automatic offer
  float stateTime_ = 0;
  float chaseTime_ = 0;
  float nearTime_ = 0;
  int coinsPaid_ = 0;
  bool paid_ = false;
  bool autoDeclined_ = false;
  Ref<GameObject> suspect_;
  Ref<AIMain> suspectAI_;
  Ref<GameObject> helicopter_;
  Ref<AiPointToPointMove> pilot_;
};

}  // namespace vantrel
