/*
 * Runs a chase in free ride as a state machine: an offer, its acceptance or refusal, the chase,
 * and a result held for a while before idle returns. Offer keeps a route's name, Accept turns it
 * into a suspect car and a helicopter, and Update counts the times and looks for a catch or an
 * escape. Chases with a result end through Finish, which stops the actors and pays for a catch;
 * RemoveActors takes them away later. Cooldown and automatic offers run on freeRideTime_, which
 * grows only while driving in free ride.
 */
#include "missions/pursuit.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_checks.h"
#include "ai/ai_main.h"
#include "ai/ai_move.h"
#include "ai/ai_move_to_point.h"
#include "ai/ai_point_to_point_move.h"
#include "ai/control_ai.h"
#include "ai/search_light.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "state/brawn_manager.h"
#include "state/config.h"

namespace vantrel {

namespace {
// A knock-out counts as the player's ramming only this near; farther off
// the suspect has stalled by itself and still has to be caught.
constexpr float kRamDistance = 25;
// An automatic offer that found no route tries again this much later.
constexpr float kRetryOffer = 30;
// Seconds of the suspect's motion the helicopter aims ahead of it.
constexpr float kHelicopterLead = 1.5f;
// The ground under a route's start is looked for from this far above it,
// on the default layer only (terrain, roads, bridge decks): not on a lamp,
// a tree or a prop standing there, which would hold the car up.
constexpr float kGroundProbe = 200;
constexpr int kGroundLayers = 1 << 0;
}  // namespace

const char* Pursuit::StateName(State state) {
  switch (state) {
    case State::Idle:
      return "idle";
    case State::Offered:
      return "offered";
    case State::Chasing:
      return "chasing";
    case State::Caught:
      return "caught";
    case State::Escaped:
      return "escaped";
    case State::Declined:
      return "declined";
  }
  return "idle";
}

bool Pursuit::InFreeRide() { return Config::MissionStep == Config::mstepNone; }

// Delays only the automatic offers; a direct call of Offer does not look at nextOffer_.
void Pursuit::Awake() { nextOffer_ = firstOfferAfter; }

Transform* Pursuit::Player() const {
  GameObject* player = GameObject::Find("Player");
  return player ? &player->transform() : nullptr;
}

// The result points into routes, so it holds only until that list changes. A given name must match
// exactly, and a route without a first group is passed over.
const Pursuit::Route* Pursuit::FindRoute(const std::string& name) const {
  const Transform* player = Player();
  if (!name.empty()) {
    for (const Route& r : routes)
      if (r.name == name && r.first) return &r;
    return nullptr;
  }
  // The nearest start beyond minStartDistance, else the farthest of the
  // nearer ones.
  const Route* best = nullptr;
  // With minStartDistance 300 and starts at 100, 250, 400 and 900 m, the one at 400 wins; without
  // the last two, the one at 250 does.
  const Route* fallback = nullptr;
  float bestDistance = Mathf::Infinity, fallbackDistance = -1;
  for (const Route& r : routes) {
    const AIChecks* first = r.first.get();
    if (!first) continue;
    const float d = player ? (first->transform().position() - player->position()).magnitude() : 0;
    if (d >= minStartDistance && d < bestDistance) {
      bestDistance = d;
      best = &r;
    }
    if (d > fallbackDistance) {
      fallbackDistance = d;
      fallback = &r;
    }
  }
  return best ? best : fallback;
}

// The wait counts from the start of the last chase, not its end: started at 100 s with a cooldown
// of 60, it leaves 30 at 130 s. A negative lastStart_ means no chase has started yet.
float Pursuit::startsIn() const {
  if (lastStart_ < 0) return 0;
  return std::max(0.0f, lastStart_ + cooldownSeconds - freeRideTime_);
}

float Pursuit::offerLeft() const {
  return state_ == State::Offered ? std::max(0.0f, offerSeconds - stateTime_) : 0;
}

float Pursuit::timeLeft() const {
  return state_ == State::Chasing ? std::max(0.0f, chaseSeconds - chaseTime_) : 0;
}

// Returns -1 when the suspect or the player is missing; callers must test for it, or it would pass
// as very near.
float Pursuit::distance() const {
  const GameObject* s = suspect_.get();
  const Transform* player = Player();
  if (!s || !player) return -1;
  return (s->transform().position() - player->position()).magnitude();
}

// Returns an empty string on success and the reason for a refusal otherwise; Update relies on this
// to plan its retry.
std::string Pursuit::Offer(const std::string& name) {
  if (state_ == State::Offered || state_ == State::Chasing)
    return "a pursuit is already " + std::string(StateName(state_));
  if (!InFreeRide()) return "pursuits happen only in free ride";
  if (const float wait = startsIn(); wait > 0)
    return "the next pursuit can start in " + std::to_string(static_cast<int>(std::ceil(wait))) +
           " s of free ride";
  const Route* route = FindRoute(name);
  if (!route) return name.empty() ? "no pursuit route in this scene" : "no pursuit route " + name;
  // An offer may come while the last result is still held, so its actors are cleared before Accept
  // can replace the references to them.
  RemoveActors();
  route_ = route->name;
  state_ = State::Offered;
  stateTime_ = 0;
  autoDeclined_ = false;
  nextOffer_ = freeRideTime_ + cooldownSeconds;
  if (AudioSource* siren = alertSound.get()) siren->Play();
  Debug::Log("pursuit: offered on " + route_);
  return "";
}

std::string Pursuit::Accept() {
  if (state_ != State::Offered) return "no pursuit is offered";
  // The route is looked up again because its first group may have gone since the offer.
  const Route* route = FindRoute(route_);
  AIChecks* first = route ? route->first.get() : nullptr;
  if (!first) {
    state_ = State::Idle;
    return "the pursuit route " + route_ + " is gone";
  }
  // The suspect starts at the route's first group, facing the second, on
  // whatever surface lies there (a hill's road, a bridge's deck).
  Vector3 at = first->transform().position();
  // The ray is 400 long from 200 above, so it finds ground up to 200 below the group as well.
  // Without a hit the group's own height stays.
  RaycastHit ground;
  if (Physics::Raycast(at + Vector3(0, kGroundProbe, 0), Vector3::down(), ground, 2 * kGroundProbe,
                       kGroundLayers))
    at.y = ground.point.y;
  float yaw = 0;
  if (const AIChecks* second = first->nextId.get()) {
    const Vector3 d = second->transform().position() - at;
    // Yaw is measured from +z towards +x: a second group straight along +x gives 90 degrees. The
    // height difference plays no part.
    yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  }
  GameObject* car = Resources::Instantiate(suspectResource, at + Vector3(0, 0.6f, 0),
                                           Quaternion::Euler(0, yaw, 0));
  if (!car) {
    state_ = State::Idle;
    Debug::LogError("pursuit: no suspect car resource " + suspectResource);
    return "no suspect car resource " + suspectResource;
  }
  car->setName("Suspect");
  if (!car->GetComponent<AIMoveToPoint>()) car->AddComponent<AIMoveToPoint>();
  AIMain* ai = car->GetComponent<AIMain>();
  if (!ai) ai = car->AddComponent<AIMain>();
  ai->firstCheck = first;
  ai->myChase = this;
  ai->waitBeginDist = wakeDistance;
  // Called after the fields above are set, so the hook can change them, and before the state is
  // Chasing, so a result reported from inside it is ignored.
  if (equipSuspect) equipSuspect(*car, *ai);
  if (ControlAI* control = controlAI.get()) {
    control->Add(ai);
    control->Exempt(ai);
  }
  suspect_ = car;
  suspectAI_ = ai;
  // The helicopter starts 30 behind the car. It is optional: if it cannot be made, the chase runs
  // without it.
  helicopter_ = Resources::Instantiate(
      helicopterResource, at + Vector3(0, helicopterHeight, 0) - car->transform().forward() * 30,
      Quaternion::Euler(0, yaw, 0));
  pilot_ = helicopter_ ? helicopter_->GetComponent<AiPointToPointMove>() : nullptr;
  if (helicopter_)
    if (SearchLight* light = helicopter_->GetComponentInChildren<SearchLight>(true))
      light->target = &car->transform();
  state_ = State::Chasing;
  stateTime_ = chaseTime_ = nearTime_ = 0;
  paid_ = false;
  lastStart_ = freeRideTime_;
  nextOffer_ = freeRideTime_ + cooldownSeconds;
  Debug::Log("pursuit: started on " + route_);
  return "";
}

void Pursuit::Decline() {
  if (state_ != State::Offered) return;
  state_ = State::Declined;
  stateTime_ = 0;
  nextOffer_ = freeRideTime_ + cooldownSeconds;
  Debug::Log(autoDeclined_ ? "pursuit: not answered, declined" : "pursuit: declined");
}

// The state test keeps a late report from replacing a result already reached.
void Pursuit::finishOK() {
  if (state_ == State::Chasing) Finish(State::Escaped);
}

// At 12 m a knock-out ends the chase as caught; at 40 m it changes nothing and the chase goes on.
void Pursuit::isOUT(bool out) {
  if (!out || state_ != State::Chasing) return;
  const float d = distance();
  if (d >= 0 && d <= kRamDistance) Finish(State::Caught);
}

void Pursuit::Finish(State result) {
  // The state changes before the actors are stopped, so a call back into finishOK or isOUT from
  // there finds no chase and cannot finish it twice.
  state_ = result;
  stateTime_ = 0;
  if (AIMain* ai = suspectAI_.get()) ai->ForceFinnish();
  if (helicopter_)
    if (AiMove* move = helicopter_->GetComponent<AiMove>()) move->AllStop();
  if (result == State::Caught && !paid_) {
    paid_ = true;
    coinsPaid_ += reward;
    BrawnManager::instance().AddCoins(reward);
  }
  Debug::Log(std::string("pursuit: ") + StateName(result));
}

void Pursuit::RemoveActors() {
  if (GameObject* s = suspect_.get()) Object::Destroy(s);
  if (GameObject* h = helicopter_.get()) Object::Destroy(h);
  suspect_.reset();
  suspectAI_.reset();
  helicopter_.reset();
  pilot_.reset();
}

// A suspect that has vanished from the scene counts as escaped, since nothing is left to catch.
void Pursuit::UpdateChase(float dt) {
  GameObject* car = suspect_.get();
  if (!car) {
    Finish(State::Escaped);
    return;
  }
  chaseTime_ += dt;
  // The pilot aims a little ahead of the car, so that it keeps over it
  // rather than trailing behind.
  if (AiPointToPointMove* pilot = pilot_.get()) {
    const Rigidbody* body = car->GetComponent<Rigidbody>();
    // At 20 m/s the aim point lies 30 m ahead. Only x and z are led, so the height above the car
    // stays constant on slopes.
    const Vector3 lead = body ? body->velocity() * kHelicopterLead : Vector3::zero();
    pilot->go(car->transform().position() + Vector3(lead.x, helicopterHeight, lead.z));
  }
  const float d = distance();
  if (d >= 0 && d <= catchDistance) {
    nearTime_ += dt;
    if (nearTime_ >= catchSeconds) {
      Finish(State::Caught);
      return;
    }
  } else {
    // The catch needs one unbroken stay within range: with catchSeconds 3, leaving after 2 s
    // starts the count from zero.
    nearTime_ = 0;
  }
  // Tested after the catch, so a catch completed in the very frame the time runs out still counts.
  if (chaseTime_ >= chaseSeconds) Finish(State::Escaped);
}

void Pursuit::Update() {
  const float dt = Time::deltaTime();
  const bool freeRide = InFreeRide();
  if (freeRide && Config::Step == Config::stepInGame) freeRideTime_ += dt;
  if (!freeRide) {
    // A mission being prepared calls off whatever pursuit there is.
    if (state_ != State::Idle) {
      Debug::Log("pursuit: called off for a mission");
      // This bypasses Finish, so a chase that is called off pays nothing and shows no result.
      RemoveActors();
      state_ = State::Idle;
    }
    return;
  }
  switch (state_) {
    case State::Idle:
      // Offer stands last in the condition, so it runs only when an offer is due, and only its
      // refusal sets the short retry; a success sets nextOffer_ itself.
      if (autoOffer && Config::Step == Config::stepInGame && freeRideTime_ >= nextOffer_ &&
          startsIn() == 0 && !Offer().empty())
        nextOffer_ = freeRideTime_ + kRetryOffer;
      break;
    case State::Offered:
      stateTime_ += dt;
      if (stateTime_ >= offerSeconds) {
        // Set before Decline, which picks its log line by it; the next Offer clears it.
        autoDeclined_ = true;
        Decline();
      }
      break;
    case State::Chasing:
      UpdateChase(dt);
      break;
    case State::Caught:
    case State::Escaped:
    case State::Declined:
      stateTime_ += dt;
      if (stateTime_ >= resultSeconds) {
        // The stopped actors stay in the scene while the result is held and go only now.
        RemoveActors();
        state_ = State::Idle;
      }
      break;
  }
}

// The suspect and the helicopter are objects of their own and would otherwise outlive this
// component.
void Pursuit::OnDestroy() { RemoveActors(); }

}  // namespace vantrel
