// The traffic spawner: cars drive their lanes, respect the count and the
// near range around the player, leave the drive with their container and
// leave a car alone once the player has knocked it free.
#include "platform/services/traffic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Sets a spawner on two straight lanes that run in opposite directions past a player at the
// origin, then steps the engine and compares the cars' own state with where they stand. The
// fixture seeds the random generator before it creates the spawner, so placement repeats from run
// to run. Tests take the cars from ActiveCars() after some frames and hold on to those pointers
// while they change the count, the near range, the container or a car's body.
TrafficLane Straight(const std::string& name, Vector3 from, Vector3 to) {
  TrafficLane lane;
  lane.name = name;
  // Pieces are about 10 units long: the 600 units of the fixture's lanes give 60 pieces and, with
  // both ends included, 61 points. The ends must lie at least 10 apart, because the count is used
  // as a divisor.
  const int pieces = static_cast<int>(Vector3::Distance(from, to) / 10);
  for (int i = 0; i <= pieces; ++i)
    lane.points.push_back(Vector3::Lerp(from, to, static_cast<float>(i) / pieces));
  return lane;
}

class TrafficTest : public EngineFixture {
 protected:
  void SetUp() override {
    Random::InitState(7);
    player = GameObject::Create("Player");
    container = GameObject::Create("TrafficCarsContainer");
    spawner = container->AddComponent<TrafficSpawner>();
    spawner->SetCarCount(4);
    // The order matters: tests take lane 0 to be the one at z = 0 heading towards +x, and the
    // other to be at z = 6 heading towards -x.
    spawner->SetLanes(
        {Straight("east", {-300, 0, 0}, {300, 0, 0}), Straight("west", {300, 0, 6}, {-300, 0, 6})});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
  }
  float DistanceToPlayer(GameObject* car) const {
    // Measured on the ground plane; a difference in height does not count.
    const Vector3 d = car->transform().position() - player->transform().position();
    return std::hypot(d.x, d.z);
  }

  GameObject* player = nullptr;
  GameObject* container = nullptr;
  TrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficTest, KeepsTheCountOfCarsDrivingAlongTheirLanes) {
  Frames(10);
  std::vector<GameObject*> cars = spawner->ActiveCars();
  ASSERT_EQ(cars.size(), 4u);
  std::vector<float> before;
  for (GameObject* car : cars) {
    EXPECT_TRUE(car->CompareTag("TrafficCar"));
    EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
    before.push_back(car->GetComponent<TrafficCar>()->distance);
  }
  Frames(50);  // one second
  for (size_t i = 0; i < cars.size(); ++i) {
    const auto* state = cars[i]->GetComponent<TrafficCar>();
    // 50 frames of 0.02 s make one second, so the distance covered equals the speed in number.
    EXPECT_NEAR(state->distance - before[i], state->speed, 0.5f) << "drives at its own speed";
    const Vector3 p = cars[i]->transform().position();
    EXPECT_NEAR(p.z, state->lane == 0 ? 0 : 6, 1e-3f) << "stays on its lane";
    // Faces its direction of travel.
    EXPECT_NEAR(cars[i]->transform().forward().x, state->lane == 0 ? 1 : -1, 1e-3f);
  }
  // Lowering the count must take surplus cars out, not just stop new ones from being placed.
  spawner->SetCarCount(2);
  Frames(2);
  EXPECT_EQ(spawner->ActiveCars().size(), 2u);
}

TEST_F(TrafficTest, CarsAreDrawnMovingEveryFrameBetweenPhysicsSteps) {
  Frames(10);
  const std::vector<GameObject*> cars = spawner->ActiveCars();
  ASSERT_EQ(cars.size(), 4u);
  for (GameObject* car : cars)
    EXPECT_EQ(car->GetComponent<Rigidbody>()->interpolation(), RigidbodyInterpolation::Interpolate);
  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    std::vector<Vector3> last;
    for (GameObject* car : cars) last.push_back(car->transform().position());
    std::vector<bool> stoppedOnce(cars.size(), false);
    std::vector<int> still(cars.size(), 0);
    // One second's worth of frames at either rate.
    for (int i = 0; i < static_cast<int>(fps); ++i) {
      engine.RunFrame(1.0f / fps);
      for (size_t c = 0; c < cars.size(); ++c) {
        // Remembered for the rest of the run: a car that stopped even once may rightly have stood
        // still in some frames.
        if (cars[c]->GetComponent<TrafficCar>()->stopped) stoppedOnce[c] = true;
        const Vector3 p = cars[c]->transform().position();
        // Half of what the slowest car covers in one frame. At 60 frames per second that car moves
        // minSpeed / 60, so a move below minSpeed / 120 counts as standing still.
        if (Vector3::Distance(p, last[c]) < 0.5f * spawner->minSpeed / fps) ++still[c];
        last[c] = p;
      }
    }
    int driving = 0;
    for (size_t c = 0; c < cars.size(); ++c) {
      if (stoppedOnce[c]) continue;  // waiting behind another, or for the player
      ++driving;
      EXPECT_EQ(still[c], 0) << cars[c]->name();
    }
    // Without this the test would pass unnoticed if all cars had stopped and been skipped.
    EXPECT_GT(driving, 0);
  }
}

TEST_F(TrafficTest, NeverPlacesACarWithinTheNearRange) {
  // A third lane runs right past the player; cars may use it only when the
  // near range lets them.
  for (float nearRange : {0.0f, 50.0f, 150.0f}) {
    // Clears the drive, so that the cars for this round are placed under the new near range.
    for (GameObject* car : spawner->ActiveCars()) car->SetActive(false);
    spawner->SetNearRange(nearRange);
    spawner->SetCarCount(8);
    for (int frame = 0; frame < 40; ++frame) {
      // Taken before the frame, to tell cars that drove on from cars that were put somewhere new.
      std::vector<std::pair<GameObject*, float>> was;
      for (GameObject* car : spawner->ActiveCars())
        was.push_back({car, car->GetComponent<TrafficCar>()->distance});
      Frames(1);
      for (GameObject* car : spawner->ActiveCars()) {
        // Driving makes the distance grow, so a car that was active before and is now further
        // along was not placed. A car that is new or whose distance did not grow gets checked.
        bool placed = true;
        for (auto& [c, d] : was)
          if (c == car && car->GetComponent<TrafficCar>()->distance > d) placed = false;
        if (placed) {
          EXPECT_GE(DistanceToPlayer(car), nearRange - 1e-3f) << nearRange;
        }
      }
    }
    // The near range must not cost cars: the full count is reached even with the widest one.
    EXPECT_EQ(spawner->ActiveCars().size(), 8u);
  }
}

TEST_F(TrafficTest, ASwitchedOffContainerTakesItsCarsOutOfTheDrive) {
  Frames(10);
  const int withCars = PhysicsWorld::Current()->objectCount();
  std::vector<GameObject*> cars = spawner->ActiveCars();
  container->SetActive(false);
  // Switched off, a car stands where its body was (its physics pose, not the
  // pose drawn between steps).
  std::vector<Vector3> where;
  for (GameObject* car : cars) where.push_back(car->transform().position());
  Frames(30);
  // Each car accounts for one physics object, so the count falls by exactly the number of cars.
  EXPECT_EQ(PhysicsWorld::Current()->objectCount(), withCars - static_cast<int>(cars.size()));
  // The ray starts 10 above the car and runs 20 down, right through the place where it stands.
  EXPECT_FALSE(Physics::Raycast(cars[0]->transform().position() + Vector3(0, 10, 0),
                                Vector3::down(), 20.0f));
  for (size_t i = 0; i < cars.size(); ++i)
    EXPECT_EQ(cars[i]->transform().position(), where[i]) << "no driving while off";
  container->SetActive(true);
  Frames(30);
  EXPECT_EQ(PhysicsWorld::Current()->objectCount(), withCars);
  // The same car drives on after the container returns, rather than being left at its old place.
  EXPECT_NE(cars[0]->transform().position(), where[0]);
}

TEST_F(TrafficTest, LeavesAFreedCarToThePhysicsUntilItIsFarAway) {
  Frames(10);
  GameObject* car = spawner->ActiveCars().front();
  auto* body = car->GetComponent<Rigidbody>();
  // Without gravity nothing pulls on the freed car, so any movement below would come from the
  // spawner.
  body->setUseGravity(false);
  body->setIsKinematic(false);  // what a hit by the player does
  // Gives the spawner a frame with the freed body before the reference values are taken.
  Frames(1);
  const Vector3 at = car->transform().position();
  const float distance = car->GetComponent<TrafficCar>()->distance;
  Frames(30);
  EXPECT_EQ(car->GetComponent<TrafficCar>()->distance, distance);
  EXPECT_NEAR(Vector3::Distance(car->transform().position(), at), 0, 1e-3f);
  // The player drives away: the car comes back to the lanes, kinematic.
  body->setPosition({0, 0, 400});
  Frames(2);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_LE(DistanceToPlayer(car), spawner->spawnRange + 1);
}

TEST_F(TrafficTest, TheSameSeedGivesTheSameTraffic) {
  // Takes the fixture's own cars out, so that the spawner made in the run is the one at work.
  container->SetActive(false);
  auto run = [this] {
    // Seeded again on each call, so the second run does not continue the first one's random
    // sequence.
    Random::InitState(42);
    GameObject* go = GameObject::Create("TrafficCarsContainer");
    auto* mine = go->AddComponent<TrafficSpawner>();
    mine->SetLanes(spawner->lanes());
    Frames(60);
    std::vector<Vector3> where;
    for (GameObject* car : mine->ActiveCars()) where.push_back(car->transform().position());
    // Clears these cars away, so the next run starts from the same empty drive. The positions were
    // copied out before.
    go->SetActive(false);
    return where;
  };
  const auto first = run();
  // SetCarCount is not called on this spawner, so 7 is the count it starts with.
  EXPECT_EQ(first.size(), 7u);
  // Compares position by position, so the order of the cars has to match as well.
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace vantrel
