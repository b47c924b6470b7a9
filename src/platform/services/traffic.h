// The city traffic: cars on kinematic bodies that drive the lanes of the
// streets, kept around the player's car by a spawner.
//
// The spawner lives on the container object ("TrafficCarsContainer") and the
// cars are its children, so switching the container off takes every car out
// of the physics world and stops the driving; switching it on resumes both.
// The spawner keeps `carCount` cars on lanes within `spawnRange` of the
// player's car and never places (or re-places) one closer than `nearRange`;
// cars that fall behind beyond `despawnRange`, or reach the end of their
// lane, are placed again elsewhere. A car whose body has been made dynamic
// (the player hit it) is left to the physics until it is far away, then
// made kinematic again and re-placed.
//
// Every random choice goes through platform/random.h, so a seeded run
// replays the same traffic. Threading: main thread only (fixed steps).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace vantrel {

// A lane in driving order, its points on the road surface.
struct TrafficLane {
  std::string name;
  std::vector<Vector3> points;
};

// The driving state of one traffic car.
class TrafficCar : public Component {
 public:
  int lane = -1;
  float distance = 0;    // metres along the lane
  float speed = 10;      // cruising speed, m/s
  bool stopped = false;  // waiting behind a car or for the player
};

class TrafficSpawner : public Component {
 public:
  static constexpr const char* kTag = "TrafficCar";

  float nearRange = 20;
  float spawnRange = 220;
  float despawnRange = 320;
  float minSpeed = 8, maxSpeed = 12;
  // Distance kept to the car ahead on the same lane, and to the player's
  // car in front.
  float minGap = 12;
  // The player's car; found as the object "Player" while empty.
  Ref<Transform> player;
  // Builds one car under the container (tests may replace it); the default
  // is a coloured box car on a kinematic, interpolated body tagged
  // "TrafficCar".
  std::function<GameObject*(Transform& container, int index)> carFactory;

  int carCount() const { return carCount_; }
  void SetCarCount(int count) { carCount_ = count < 0 ? 0 : count; }
  void SetNearRange(float range) { nearRange = range < 0 ? 0 : range; }

  void SetLanes(std::vector<TrafficLane> lanes);
  const std::vector<TrafficLane>& lanes() const { return lanes_; }
  // A lane's length in metres, and the point and heading at a distance along it.
  float LaneLength(int lane) const;
  Vector3 LanePoint(int lane, float distance, Vector3* direction = nullptr) const;

  // The cars driving now (active, kinematic or freed), in creation order.
  std::vector<GameObject*> ActiveCars() const;

  void FixedUpdate() override;

 private:
  Vector3 Reference() const;
  GameObject* NewCar();
  // Puts a car at a free lane point between nearRange and spawnRange of the
  // reference; false (the car is parked, switched off) when there is none.
  bool Place(GameObject& car, Vector3 reference);
  void Drive(GameObject& car, TrafficCar& state, Vector3 reference, float dt);

  int carCount_ = 7;
  std::vector<TrafficLane> lanes_;
  std::vector<std::vector<float>> cumulative_;  // per lane, distance at each point
  std::vector<Ref<GameObject>> cars_;
};

}  // namespace vantrel
