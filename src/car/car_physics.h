// CarPhysics: the game's side of the player's police car.
//
// It turns the driving commands into inputs of the vehicle controller on the
// same object, measures the forward speed and the free-ride top speed, runs
// the drift state machine (a gauge that fills while the rear slides, points
// that accrue while it is full, a multiplier up to 4, a good or failed end),
// watches wrong-way driving and spoiling contacts, and drives the drift
// scoring panel call by call. The mission code subscribes to its two events.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

class DriftManager;
class Rigidbody;
class TerrainTexture;
class VehicleController;
class GameObject;

// A list of callbacks without arguments; raising one with no subscribers
// does nothing.
class GameEvent {
 public:
  uint64_t Subscribe(std::function<void()> fn);
  void Unsubscribe(uint64_t id);
  bool HasSubscribers() const;
  void Raise();
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::pair<uint64_t, std::function<void()>>> listeners_;
  uint64_t nextId_ = 1;
};

class CarPhysics : public Component {
 public:
  // How a car finds, when it wakes, the drift panel that shows its drifts.
  // The panel belongs to the front end above the car, so the code that builds
  // the game's content installs the finder; without one a car drives with no
  // panel.
  static std::function<DriftManager*()> driftPanelFinder;

  GameEvent GetCarDamageFunc;
  GameEvent GetDriftPointFunc;
  Ref<Rigidbody> thisRigidbody;
  Transform* thisTransform = nullptr;
  Ref<GameObject> heliSplash;  // splash effect placed where the car falls into the water
  float Speed = 0;
  float Speed01 = 0;
  Ref<VehicleController> vehicleController;
  bool isInCity = true;
  std::shared_ptr<TerrainTexture> myTerrainTexture;
  float maxspeedDelayDrift = 0.055f;
  float accspeedDelayDrift = 0.1f;
  int sensDrift = -1;
  float CarDamage = 0;
  int driftPointTotal = 0;
  bool isDrifting = false;
  bool isDriftScoring = false;
  float delayDrift = 0;
  float speedDelayDrift = 0;
  float driftPoint = 0;
  int driftFactor = 0;
  float waitDriftFailed = 0;
  bool isWrongWay = false;
  float timeWrongWay = 0;
  Vector3 currentNode;
  Ref<DriftManager> driftManager;
  // The drift panel of this car, looked for through the finder while the
  // car has none; null when the scene shows none.
  DriftManager* driftPanel();

  // No drift starts, scores or pays while the lost panel is up (Step 6) or
  // once a mission's verdict is given (HoldDrifts, until the car is placed
  // again: ReleaseDrifts at a spawn, a launch or a retry).
  void HoldDrifts();
  void ReleaseDrifts();
  bool driftsSuspended() const;
  Vector3 currentVel;
  Vector3 currentVelAngle;
  // The mission manager's loss, set by the mission manager when it exists.
  std::function<void()> lostMission;

  // Commands.
  void InputMotor(float force);
  void InputSteer(float force);
  void InputBreak(float force);
  void AddInertie(bool yes);
  void ResetPhysics();
  float GetMaxspeed() const;
  void SetMaxspeed(float kmh);
  float GetRealMaxspeed() const;
  void SetRealMaxspeed(float kmh);

  // Reports of the vehicle controller.
  void UpdateDriftStatus(bool isdrift);
  void NewCarDamage();

  // The drift-track mission's calls.
  void UpdateCarDamage(float p);
  void UpdateWrongWay(bool iswrongway, Vector3 node);
  void StartRace();
  void StopRace();

  void DriftEnd(bool isOK);
  void FailedWater();
  void SetMainTexture();

  // Engine callbacks.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // The per-frame drift rules, exposed so that tests can run them with a
  // chosen frame time.
  void StepDrift(float dt);
  void StepWrongWay(float dt);

 private:
  bool driftsHeld_ = false;
  // A free-ride drift still running when a race starts or stops is dropped:
  // its points belong to neither.
  void AbandonDrift();
  void ShowWheelGroup(bool visible);
};

}  // namespace vantrel
