// The twin of physics_bench written directly on Bullet: the same static
// ground, the same 20 unit boxes dropped from the same poses every 150
// steps, the same step, friction, damping and sleep thresholds. What
// physics_bench takes beyond this is the cost of our layer (components,
// pose mirroring, callbacks); it should stay under half as much again.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(25, 0.5f, 25)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btCollisionObject> ground;
  std::vector<std::unique_ptr<btRigidBody>> boxes;

  Scene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    ground->setFriction(0.6f);
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(ground.get());
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < 20; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
      info.m_friction = 0.6f;
      info.m_angularDamping = 0.05f;
      info.m_linearSleepingThreshold = 0.1f;
      info.m_angularSleepingThreshold = 0.1f;
      boxes.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(boxes.back().get());
    }
  }
  ~Scene() {
    for (auto& b : boxes) world.removeRigidBody(b.get());
    world.removeCollisionObject(ground.get());
  }

  void Drop() {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const float x = static_cast<float>(i % 5) * 1.5f - 3;
      const float z = static_cast<float>(i / 5 % 2) * 1.5f;
      const float y = 1 + static_cast<float>(i / 10) * 1.2f + 0.1f * static_cast<float>(i % 3);
      const float yaw = static_cast<float>(i) * 17 * kPi / 180;
      btRigidBody& b = *boxes[i];
      b.setCenterOfMassTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yaw), {x, y, z}));
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      b.activate(true);
      world.updateSingleAabb(&b);
    }
  }
};

void BM_BulletStepGroundAndTwentyBoxes(benchmark::State& state) {
  Scene scene;
  scene.Drop();
  int steps = 0;
  for (auto _ : state) {
    if (++steps % 150 == 0) {
      state.PauseTiming();
      scene.Drop();
      state.ResumeTiming();
    }
    scene.world.stepSimulation(0.02f, 0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BulletStepGroundAndTwentyBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
