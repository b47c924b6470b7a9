// Rigid bodies, colliders, layers, queries and contact callbacks on Bullet.
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The tests build small scenes in the fixture's engine, advance them in frames of this length, and
// compare positions, speeds, query hits and recorded callbacks with values worked out by hand.
// Those values take one frame to be one physics step, so 50 frames make a second. Drag factors,
// force amounts, stay counts and ignore times all rest on 0.02; a different step needs them worked
// out again.
constexpr float kStep = 0.02f;

// Writes down every contact and trigger callback it receives.
class ContactRecorder : public Component {
 public:
  // Names are copied in as text when the callback runs, so an entry can still be read after the
  // object it names has been destroyed.
  std::vector<std::string> events;  // "enter:<other object name>", "trigger-exit:<...>"
  std::vector<Collision> enters;    // pointers valid only while their objects live
  // Optional hooks a test sets to act from inside a callback. They run after the event has been
  // written down, so the record is complete even when the hook destroys or switches off the other
  // object.
  std::function<void(const Collision&)> onEnter;
  std::function<void(Collider&)> onTriggerEnter;

  // Counts the events that start with the prefix. rfind with position 0 can match at the very
  // start only, so "enter:" leaves out "trigger-enter:Car", while "trigger" takes in enter, stay
  // and exit of triggers alike. Each comparison adds 0 or 1.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }
  // A collision is recorded under the object it names as the other side, which for a compound body
  // is the body's object and not the child that was touched.
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("enter:" + c.gameObject->name());
    enters.push_back(c);
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const Collision& c) override {
    events.push_back("stay:" + c.gameObject->name());
  }
  void OnCollisionExit(const Collision& c) override {
    events.push_back("exit:" + c.gameObject->name());
  }
  // Trigger callbacks pass a collider, so the name recorded is that of the collider's own object.
  // A child sensor shows up under its own name, not under that of the body it belongs to.
  void OnTriggerEnter(Collider& other) override {
    events.push_back("trigger-enter:" + other.gameObject().name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    events.push_back("trigger-stay:" + other.gameObject().name());
  }
  void OnTriggerExit(Collider& other) override {
    events.push_back("trigger-exit:" + other.gameObject().name());
  }
};

class PhysicsTest : public EngineFixture {
 protected:
  // Stepping frame by frame lets a test look at the state between steps; Run(1) is used wherever a
  // single step has to be checked.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kStep);
  }
  // A static 40 x 1 x 40 slab whose top face is y = 0.
  BoxCollider* Ground(int layer = 0) {
    // It gets no Rigidbody, which is what makes it static: contacts with it report a null
    // rigidbody.
    GameObject* go = GameObject::Create("Ground");
    go->setTag("Ground");
    go->setLayer(layer);
    go->transform().setPosition({0, -0.5f, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->setSize({40, 1, 40});
    return box;
  }
  // Makes a box whose position is its centre, so with the default unit size a box at y = 0.5 just
  // touches the ground. Callers reach the object through the returned body. With mass 1 and size 1
  // its inertia is 1/6 about each axis, which the spin test relies on.
  Rigidbody* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                 float mass = 1) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(position);
    go->AddComponent<BoxCollider>()->setSize(size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setMass(mass);
    return rb;
  }
  // Makes a unit box that keeps the velocity and spin it is given, as neither gravity nor angular
  // drag acts on it. Each one starts at the same spot, {0, 10, 0}, so a test with several must
  // move them apart before it runs a step, or they overlap.
  Rigidbody* FloatingBody(const std::string& name) {
    Rigidbody* rb = Box(name, {0, 10, 0});
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    return rb;
  }
};

// ---------------------------------------------------------------- resting

TEST_F(PhysicsTest, ShapesComeToRestOnTheGroundAtTheirHalfHeight) {
  Ground();
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    float restY;
  };
  // The rest height is half the vertical extent: 0.4 / 2 = 0.2 for the slab, 3 * 1 / 2 = 1.5 for
  // the scaled cube. Direction 0 lays the capsule along x, so it rests at its radius.
  const std::vector<Case> cases = {
      {"cube", [](GameObject* g) { g->AddComponent<BoxCollider>(); }, 0.5f},
      {"slab",
       [](GameObject* g) {
         g->AddComponent<BoxCollider>()->setSize({2, 0.4f, 2});
       },
       0.2f},
      {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->setRadius(0.3f); }, 0.3f},
      {"lying capsule",
       [](GameObject* g) {
         auto* c = g->AddComponent<CapsuleCollider>();
         c->setRadius(0.25f);
         c->setDirection(0);
       },
       0.25f},
      {"scaled cube",
       [](GameObject* g) {
         g->transform().setLocalScale({1, 3, 1});
         g->AddComponent<BoxCollider>();
       },
       1.5f},
  };
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < cases.size(); ++i) {
    GameObject* go = GameObject::Create(cases[i].name);
    // Spreads the five bodies over x = -8 to 8, 4 m apart, which keeps them from touching and well
    // inside the ground's 20 m half width.
    go->transform().setPosition({static_cast<float>(i) * 4 - 8, 3, 0});
    cases[i].add(go);
    bodies.push_back(go->AddComponent<Rigidbody>());
  }
  // Three seconds: the fall from 3 m takes under 0.8 s, and the rest is left for settling.
  Run(150);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The object's transform and the body are read separately because the step has to keep the two
    // in agreement.
    EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].restY, 0.02f);
    EXPECT_NEAR(bodies[i]->position().y, cases[i].restY, 0.02f);
    EXPECT_LT(bodies[i]->velocity().magnitude(), 0.05f);
  }
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyAroundTheirCentreOfMass) {
  Ground();
  GameObject* root = GameObject::Create("Cart");
  root->transform().setPosition({0, 3, 0});
  // The root has no collider of its own. Its shape comes entirely from the two children, one at
  // the root's origin and one 2 m along x.
  for (float x : {0.0f, 2.0f}) {
    GameObject* child = GameObject::Create("part", &root->transform());
    child->transform().setLocalPosition({x, 0, 0});
    child->AddComponent<BoxCollider>();
  }
  auto* recorder = root->AddComponent<ContactRecorder>();
  // The body is added after the child colliders, so it has to gather those that already exist.
  auto* rb = root->AddComponent<Rigidbody>();
  rb->setMass(2);

  // Read before any frame has run: the mass properties must follow the colliders at once. Two
  // equal cubes at x = 0 and x = 2 balance at x = 1.
  EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);
  // Two unit cubes 2 m apart: each adds its own 1/6 plus 1 * 1^2 about y and z.
  EXPECT_NEAR(rb->inertiaTensor().x, 2.0f / 6, 1e-3f);
  // Mass 2 is shared as 1 kg a cube. About y each has 1/6 + 1 * 1^2, together about 2.333; about x
  // the cubes lie on the axis, so only the 2/6 remains.
  EXPECT_NEAR(rb->inertiaTensor().y, 2.0f / 6 + 2, 1e-3f);

  Run(150);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f);
  // The transform must go on following the object's origin at x = 0, although the body turns about
  // a mass centre 1 m away. Mixing up the two points would shift the cart by a metre.
  EXPECT_NEAR(root->transform().position().x, 0.0f, 0.02f);
  EXPECT_LT(Quaternion::Angle(root->transform().rotation(), Quaternion::identity()), 1.0f);
  EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 0.02f);
  // The callbacks go to the body's object, once for the body pair.
  EXPECT_EQ(recorder->Count("enter:"), 1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), hit));
  // The hit names the child's collider, while the rigidbody and the transform are those of the
  // root that carries the body.
  EXPECT_EQ(hit.collider->gameObject().transform().localPosition().x, 2.0f);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &root->transform());
}

// ---------------------------------------------------------------- velocities

TEST_F(PhysicsTest, DragScalesVelocitiesEachStepAndNeverReverses) {
  struct Case {
    float drag, angularDrag;
    float speed, spin;
  };
  const Case cases[] = {
      {5, 5, 9, 1.8f},  // 10 * (1 - 5 * 0.02), 2 * 0.9
      {60, 60, 0, 0},   // 1 - 60 * 0.02 < 0: stops instead of turning round
      {0, 0, 10, 2},
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Rigidbody* rb = FloatingBody("b");
    // The number of bodies so far sets the place, so the three stand 5 m apart and cannot touch.
    rb->transform().setPosition({static_cast<float>(bodies.size()) * 5, 10, 0});
    rb->setDrag(c.drag);
    rb->setAngularDrag(c.angularDrag);
    rb->setVelocity({10, 0, 0});
    rb->setAngularVelocity({0, 2, 0});
    bodies.push_back(rb);
  }
  // One step applies the drag factor exactly once, which lets the result be compared with the
  // products in the table.
  Run(1);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].speed, 1e-4f);
    EXPECT_NEAR(bodies[i]->angularVelocity().y, cases[i].spin, 1e-4f);
  }
  // Reshaping a moving body rebuilds it without losing its motion.
  bodies[2]->GetComponent<BoxCollider>()->setSize({2, 2, 2});
  // The third body has no drag, so its speed must still be 10 both right after the reshaping and
  // after a further step.
  EXPECT_NEAR(bodies[2]->velocity().x, 10, 1e-4f);
  Run(1);
  EXPECT_NEAR(bodies[2]->velocity().x, 10, 1e-4f);
  EXPECT_NEAR(bodies[2]->inertiaTensor().x, 8.0f / 12, 1e-4f);  // m (2^2 + 2^2) / 12
}

// Shows which modes depend on mass and on step length. VelocityChange is taken as it is, Impulse
// is divided by mass (2 / 2), Force by mass and times the step (100 * 0.02 / 2), and Acceleration
// is only times the step (50 * 0.02). Each comes to 1 m/s.
TEST_F(PhysicsTest, EveryForceModeReachesOneMetrePerSecondInOneStep) {
  struct Case {
    ForceMode mode;
    Vector3 amount;
  };
  // Mass 2, one 0.02 s step.
  const Case cases[] = {
      {ForceMode::VelocityChange, {1, 0, 0}},
      {ForceMode::Impulse, {2, 0, 0}},
      {ForceMode::Force, {100, 0, 0}},
      {ForceMode::Acceleration, {50, 0, 0}},
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Rigidbody* rb = FloatingBody("b");
    rb->transform().setPosition({0, 10, static_cast<float>(bodies.size()) * 5});
    rb->setMass(2);
    rb->AddForce(c.amount, c.mode);
    bodies.push_back(rb);
  }
  Run(1);
  for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->velocity().x, 1.0f, 1e-4f) << i;
  Run(1);  // a force lasts one step only
  for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->velocity().x, 1.0f, 1e-4f) << i;
}

TEST_F(PhysicsTest, ForceOffCentreSpinsTheBodyAndPointsMoveWithTheSpin) {
  Rigidbody* rb = FloatingBody("b");
  Rigidbody* centred = FloatingBody("c");
  centred->transform().setPosition({5, 10, 0});
  // A push along +z at the +x face turns +z towards -x: about -y.
  rb->AddForceAtPosition({0, 0, 1}, rb->position() + Vector3{1, 0, 0}, ForceMode::Impulse);
  // The control case: the same push through the centre of mass moves the second body without
  // turning it.
  centred->AddForceAtPosition({0, 0, 1}, centred->worldCenterOfMass(), ForceMode::Impulse);

  // No frame has run yet, so an impulse must show in the velocities as soon as it is applied.
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, -6.0f, 1e-3f);  // r x J / (m / 6)
  // A point's velocity is the body's own plus spin x offset. Here (0, -6, 0) x (1, 0, 0) gives +6
  // along z, and with the 1 m/s of the centre the edge moves at 7.
  const Vector3 edge = rb->GetPointVelocity(rb->position() + Vector3{1, 0, 0});
  EXPECT_NEAR(edge.z, 7.0f, 1e-3f);
  EXPECT_NEAR(centred->angularVelocity().magnitude(), 0.0f, 1e-5f);

  Run(5);
  // Five steps at 6 rad/s turn 0.6 rad, about 34 degrees. The negative turn is reported within 0
  // to 360, near 326, hence the limits counted back from 360.
  EXPECT_LT(rb->transform().eulerAngles().y, 360.0f - 20);  // turned about -y by ~34 degrees
  EXPECT_GT(rb->transform().eulerAngles().y, 360.0f - 45);
  // A torque in the body's own axes follows its rotation.
  Rigidbody* turned = FloatingBody("t");
  turned->transform().setRotation(Quaternion::Euler(0, 0, 90));
  // The quarter turn about z carries the body's y axis onto world -x, so the spin must appear
  // there. VelocityChange leaves mass out of it.
  turned->AddRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(turned->angularVelocity().x, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, StepListenersRunAfterTheSolverAndCanBeRemoved) {
  Rigidbody* rb = FloatingBody("b");
  rb->setVelocity({10, 0, 0});
  PhysicsWorld& world = engine.service<PhysicsWorld>();
  int calls = 0;
  // The listener holds references to locals of this test, so it must not be called once the test
  // body has ended; the id is what takes it off again.
  const uint64_t id = world.AddStepListener([&] {
    ++calls;
    rb->setVelocity(Vector3::ClampMagnitude(rb->velocity(), 4));
  });
  Run(2);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-4f);
  // The first step still moves at 10 m/s (0.2 m) because the clamp comes after the move; the
  // second moves at 4 m/s (0.08 m). A listener called before the solver would give 0.16.
  EXPECT_NEAR(rb->position().x, 0.2f + 0.08f, 1e-4f);  // 10 m/s in the first step, 4 after
  world.RemoveStepListener(id);
  Run(1);
  // The count stays at 2, so the removed listener was not called in the third step.
  EXPECT_EQ(calls, 2);
}

TEST_F(PhysicsTest, FrictionCombinesAsTheAverageOfBothColliders) {
  struct Case {
    float ground, box;
    bool stops;
  };
  // A box sliding at 5 m/s stops within a second at friction 0.6.
  const Case cases[] = {{0, 0, false}, {0.6f, 0.6f, true}, {0, 1.2f, true}, {0.05f, 0.05f, false}};
  std::vector<Rigidbody*> boxes;
  for (const Case& c : cases) {
    // Each case has its own lane: slabs 4 m wide at 5 m spacing leave a gap, so no box touches a
    // neighbour's slab.
    const float z = static_cast<float>(boxes.size()) * 5;
    GameObject* slab = GameObject::Create("Slab");
    slab->transform().setPosition({0, -0.5f, z});
    auto* slabBox = slab->AddComponent<BoxCollider>();
    slabBox->setSize({40, 1, 4});
    slabBox->setFriction(c.ground);
    Rigidbody* rb = Box("Slider", {-10, 0.5f, z});
    rb->GetComponent<BoxCollider>()->setFriction(c.box);
    rb->setVelocity({5, 0, 0});
    boxes.push_back(rb);
  }
  Run(60);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    if (cases[i].stops) {
      EXPECT_LT(boxes[i]->velocity().magnitude(), 0.05f);
    } else {
      EXPECT_GT(boxes[i]->velocity().x, 4.0f);
    }
  }
}

// When the two colliders ask for different rules, the later rule of
// Average, Minimum, Multiply, Maximum decides, on either side of the contact.
TEST_F(PhysicsTest, ACollidersCombineRuleDecidesFrictionAndBounce) {
  // One table type serves both halves of the test; ground and box hold friction values in the
  // first and bounciness in the second, where the box value belongs to the ball.
  struct Case {
    const char* name;
    float ground, box;
    MaterialCombine groundRule, boxRule;
    float expected;  // the combined value the contact must behave as
  };
  // The values are chosen so that the wrong rule gives a clearly different speed. For 0.3 and 0,
  // Maximum gives 0.3 and a loss of about 2.9 m/s, while Minimum would give no loss at all.
  const Case friction[] = {
      {"minimum on the box", 1.0f, 0.0f, MaterialCombine::Average, MaterialCombine::Minimum, 0},
      {"minimum on the ground", 0.0f, 1.0f, MaterialCombine::Minimum, MaterialCombine::Average, 0},
      {"maximum beats minimum", 0.3f, 0.0f, MaterialCombine::Minimum, MaterialCombine::Maximum,
       0.3f},
      {"multiply", 0.5f, 0.2f, MaterialCombine::Average, MaterialCombine::Multiply, 0.1f},
  };
  // A box sliding at 5 m/s loses mu * g * t of its speed in a second.
  std::vector<Rigidbody*> sliders;
  for (const Case& c : friction) {
    const float z = static_cast<float>(sliders.size()) * 5;
    GameObject* slab = GameObject::Create("Slab");
    slab->transform().setPosition({0, -0.5f, z});
    auto* slabBox = slab->AddComponent<BoxCollider>();
    slabBox->setSize({40, 1, 4});
    slabBox->setFriction(c.ground);
    slabBox->setFrictionCombine(c.groundRule);
    Rigidbody* rb = Box("Slider", {-10, 0.5f, z});
    auto* box = rb->GetComponent<BoxCollider>();
    box->setFriction(c.box);
    box->setFrictionCombine(c.boxRule);
    rb->setVelocity({5, 0, 0});
    sliders.push_back(rb);
  }
  // A ball dropped onto a slab comes back up at the combined bounce.
  const Case bounce[] = {
      {"average", 0.0f, 0.8f, MaterialCombine::Average, MaterialCombine::Average, 0.4f},
      {"maximum on the ball", 0.0f, 0.8f, MaterialCombine::Average, MaterialCombine::Maximum, 0.8f},
      {"minimum beats average", 0.8f, 0.3f, MaterialCombine::Average, MaterialCombine::Minimum,
       0.3f},
  };
  std::vector<Rigidbody*> balls;
  for (const Case& c : bounce) {
    // The pads begin at x = 30, beyond the sliders' slabs, which end at x = 20, so both halves can
    // run in the same second.
    const float x = 30 + static_cast<float>(balls.size()) * 5;
    GameObject* slab = GameObject::Create("Pad");
    slab->transform().setPosition({x, -0.5f, 0});
    auto* pad = slab->AddComponent<BoxCollider>();
    pad->setSize({4, 1, 4});
    pad->setBounciness(c.ground);
    pad->setBounceCombine(c.groundRule);
    GameObject* go = GameObject::Create("Ball");
    go->transform().setPosition({x, 0.5f, 0});
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->setBounciness(c.box);
    sphere->setBounceCombine(c.boxRule);
    auto* rb = go->AddComponent<Rigidbody>();
    // The ball starts low and already moving down, so the fall adds little and it meets the pad at
    // about 6 m/s.
    rb->setVelocity({0, -6, 0});
    balls.push_back(rb);
  }
  // Gravity slows a ball as soon as it leaves the pad, so the highest upward speed over the frames
  // stands for the bounce. The speed at the end could belong to a later fall.
  std::vector<float> upSpeed(balls.size(), 0);
  // Fifty single frames are also the one second that the sliders' expected speed is worked out
  // for; changing the count means changing that formula too.
  for (int i = 0; i < 50; ++i) {
    Run(1);
    for (size_t b = 0; b < balls.size(); ++b)
      upSpeed[b] = std::max(upSpeed[b], balls[b]->velocity().y);
  }
  for (size_t i = 0; i < sliders.size(); ++i) {
    SCOPED_TRACE(friction[i].name);
    // Friction can stop a box but not push it back, hence the floor at zero. With 0.1 the result
    // is 5 - 0.98 = 4.02.
    const float expectedSpeed = std::max(0.0f, 5 - friction[i].expected * 9.81f);
    EXPECT_NEAR(sliders[i]->velocity().x, expectedSpeed, 0.3f);
  }
  for (size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(bounce[i].name);
    EXPECT_NEAR(upSpeed[i], 6 * bounce[i].expected, 0.6f);
  }
}

TEST_F(PhysicsTest, KinematicBodiesMoveWhereTheyAreSentAndPushWhatTheyMeet) {
  Ground();
  // Its lower face is at y = 0.1, clear of the ground, so any sinking under gravity would show.
  Rigidbody* paddle = Box("Paddle", {-3, 0.6f, 0}, {0.5f, 1, 2});
  paddle->setIsKinematic(true);
  Rigidbody* crate = Box("Crate", {0, 0.5f, 0});
  Run(1);
  EXPECT_NEAR(paddle->velocity().magnitude(), 0.0f, 1e-4f);  // being built is no motion
  EXPECT_NEAR(paddle->position().y, 0.6f, 1e-5f);            // kinematic: gravity does not apply
  for (int i = 0; i < 40; ++i) {
    // MovePosition names a target which the next step carries out, so each call is paired with one
    // frame. Forty moves of 0.1 lead from -3 to 1, and 0.1 m in 0.02 s is the 5 m/s checked below.
    paddle->MovePosition(paddle->position() + Vector3{0.1f, 0, 0});
    Run(1);
  }
  EXPECT_NEAR(paddle->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(paddle->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(paddle->velocity().x, 5.0f, 1e-3f);
  // The paddle's front face ends at x = 1.25, so a crate that had been passed through would still
  // be at 0.
  EXPECT_GT(crate->position().x, 1.2f);  // pushed ahead of the paddle
}

// ---------------------------------------------------------------- layers and queries

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughAndMasksFilterRays) {
  Ground(10);
  Rigidbody* ghost = Box("ghost", {0, 2, 0});
  // The layer changes after the collider and body exist, so the new layer has to reach the physics
  // side as well.
  ghost->gameObject().setLayer(9);
  Rigidbody* solid = Box("solid", {3, 2, 0});
  // A body whose lower part is on the ignored layer rests on its upper part.
  Rigidbody* mixed = Box("mixed", {-3, 3, 0});
  GameObject* keel = GameObject::Create("keel", &mixed->transform());
  // The keel hangs a metre below the upper box. Were it to collide, the body would rest at y =
  // 1.5; ignored, it sinks into the slab and the upper box stops at 0.5.
  keel->transform().setLocalPosition({0, -1, 0});
  keel->setLayer(9);
  keel->AddComponent<BoxCollider>();
  Physics::IgnoreLayerCollision(9, 10);
  // The pair is asked for in the opposite order, since it holds both ways round. The line after
  // checks that layer 9 against itself is left alone.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
  Run(60);
  EXPECT_LT(ghost->position().y, -2.0f);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(mixed->position().y, 0.5f, 0.02f);

  // At x = -5 the ray passes all the boxes and can meet the ground alone. Masks hold one bit per
  // layer: 1 << 10 accepts the ground's layer, and its complement accepts everything else.
  EXPECT_TRUE(Physics::Raycast({-5, 5, 0}, Vector3::down(), 10, 1 << 10));
  EXPECT_FALSE(Physics::Raycast({-5, 5, 0}, Vector3::down(), 10, ~(1 << 10)));
  // The layer pair can be let through again.
  Physics::IgnoreLayerCollision(9, 10, false);
  ghost->transform().setPosition({0, 2, 0});
  // The ghost has been falling for over a second; without this it would start its second drop with
  // that speed.
  ghost->setVelocity(Vector3::zero());
  Run(60);
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, RaycastReportsPointNormalDistanceAndHonoursItsOptions) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().setPosition({0, 0, 5});
  auto* wallBox = wall->AddComponent<BoxCollider>();
  wallBox->setSize({2, 2, 2});
  Rigidbody* crate = Box("Crate", {0, 0, 2}, {1, 1, 1});
  crate->setUseGravity(false);
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().setPosition({0, 0, 1});
  auto* zoneBox = zone->AddComponent<BoxCollider>();
  zoneBox->setSize({1, 1, 0.5f});
  zoneBox->setIsTrigger(true);

  struct Case {
    const char* name;
    bool triggers;
    const Rigidbody* ignore;
    const char* expected;
    float distance;
  };
  // Distances run from the origin to the near face: crate 2 - 0.5 = 1.5, zone 1 - 0.25 = 0.75,
  // wall 5 - 1 = 4. The zone is nearest but is a trigger, so it counts only when asked for.
  const Case cases[] = {
      {"nearest solid", false, nullptr, "Crate", 1.5f},
      {"trigger on request", true, nullptr, "Zone", 0.75f},
      {"own body skipped", false, crate, "Wall", 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // The direction has length 3 on purpose: the distance must come back in metres and not in
    // multiples of the vector given.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, 100, Physics::kAllLayers, c.triggers,
                                 c.ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, ~0, false, crate));
  EXPECT_EQ(hit.collider, wallBox);
  // A collider without a body gives a null rigidbody, and the hit's transform is then the
  // collider's own object.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &wall->transform());
  // The crate's face is at 1.5, just out of reach of a 1.4 m ray, and the nearer trigger does not
  // count by default.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 1.4f));
  EXPECT_EQ(wallBox->bounds().center, (Vector3{0, 0, 5}));
  EXPECT_EQ(wallBox->bounds().size, (Vector3{2, 2, 2}));
  // An outside point is clamped to the box on each axis: y from 3 to 1, z from 0 to 4, x
  // unchanged. A point inside comes back as it is.
  EXPECT_EQ(wallBox->ClosestPoint({0.5f, 3, 0}), (Vector3{0.5f, 1, 4}));
  EXPECT_EQ(wallBox->ClosestPoint({0.5f, 0, 5}), (Vector3{0.5f, 0, 5}));
  // A zero direction points nowhere and has to give no hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));

  const auto all = Physics::RaycastAll({0, 0, 0}, Vector3::forward(), 100, ~0, true);
  ASSERT_EQ(all.size(), 3u);
  // The hits must come ordered from near to far, whatever order the colliders were created in.
  EXPECT_EQ(all[0].collider, zoneBox);
  EXPECT_EQ(all[1].rigidbody, crate);
  EXPECT_EQ(all[2].collider, wallBox);
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphereFindTheRightColliders) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().setPosition({0, 0, 5});
  wall->AddComponent<BoxCollider>()->setSize({2, 2, 2});
  GameObject* post = GameObject::Create("Post");
  post->setLayer(3);
  // The post's surface comes to within 0.8 - 0.2 = 0.6 m of the z axis: a ray misses it, a sphere
  // of radius 0.7 does not.
  post->transform().setPosition({0.8f, 0, 2});
  post->AddComponent<SphereCollider>()->setRadius(0.2f);

  RaycastHit hit;
  // A thin ray slips past the post; a fat sphere clips it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.7f, Vector3::forward(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Post");
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.7f, Vector3::forward(), hit, 100, ~(1 << 3)));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  // The distance is how far the sphere's centre travels before touching, 4 - 0.7 = 3.3, while the
  // hit point lies on the wall itself at z = 4.
  EXPECT_NEAR(hit.distance, 3.3f, 0.01f);
  EXPECT_NEAR(hit.point.z, 4.0f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.7f, Vector3::back(), hit));

  // Sorted by name because an overlap has no nearest-first meaning, so the test should not depend
  // on the order found.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  // The wall's face is 1 m from the centre and the post's surface about 0.84 m, both within 1.2.
  EXPECT_EQ(names(Physics::OverlapSphere({0.5f, 0, 3}, 1.2f)),
            (std::vector<std::string>{"Post", "Wall"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0.5f, 0, 3}, 1.2f, 1 << 3)),
            (std::vector<std::string>{"Post"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, -5}, 1).empty());
}

TEST_F(PhysicsTest, QueriesSeeNewBodiesMovedStaticsAndSwitchedOffColliders) {
  GameObject* post;
  {
    // Built in an order a prefab might use: the body comes last.
    Engine::BuildScope scope;
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<BoxCollider>();
    car->AddComponent<Rigidbody>()->setUseGravity(false);
    post = GameObject::Create("Post");
    post->transform().setPosition({5, 0, 0});
    post->AddComponent<BoxCollider>();
  }
  RaycastHit hit;
  // No frame has run since the scope closed; a query must see the new objects without waiting for
  // a step.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Car");
  ASSERT_NE(hit.rigidbody, nullptr);

  post->transform().setPosition({8, 0, 0});
  // The static post has moved without a step, so the old place has to be empty and the new one
  // filled straight away.
  EXPECT_FALSE(Physics::Raycast({5, 5, 0}, Vector3::down()));
  EXPECT_TRUE(Physics::Raycast({8, 5, 0}, Vector3::down()));

  post->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({8, 5, 0}, Vector3::down()));
  post->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({8, 5, 0}, Vector3::down()));
  // Switching off only the component must hide the collider just as switching off its object does.
  post->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast({8, 5, 0}, Vector3::down()));

  // A script moving a dynamic body's Transform teleports the body.
  Rigidbody* car = hit.rigidbody;
  car->setVelocity({1, 0, 0});
  car->transform().setPosition({0, 20, 0});
  Run(1);
  EXPECT_NEAR(car->position().y, 20.0f, 1e-4f);
  // The velocity survives the teleport: one step at 1 m/s adds 0.02 m. With gravity off, y stays
  // at 20.
  EXPECT_NEAR(car->position().x, 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, MeshCollidersCarryBodiesAndReportTextureCoordinates) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform().setPosition({0, 1, 0});
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->setSharedMesh(Meshes::Plane(8, 4, 2));
  ASSERT_TRUE(mesh->hasMesh());

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, -0.5f}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 0);
  // The ray strikes at x = 1, z = -0.5 on an 8 by 4 plane centred on the origin, which gives u =
  // 0.625 and v = 0.375.
  EXPECT_NEAR(hit.textureCoord.x, 1.0f / 8 + 0.5f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, -0.5f / 4 + 0.5f, 1e-4f);
  // A box hit reports no triangle.
  Box("Crate", {10, 0, 0})->setUseGravity(false);
  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.triangleIndex, -1);

  Rigidbody* crate = Box("Falling", {0, 3, 0});
  Run(100);
  // The floor lies at y = 1 and the box has a half height of 0.5.
  EXPECT_NEAR(crate->position().y, 1.5f, 0.02f);
}

// ---------------------------------------------------------------- callbacks

TEST_F(PhysicsTest, CollisionEntersOnceStaysAndExitsOnBothSides) {
  auto* groundRecorder = Ground()->gameObject().AddComponent<ContactRecorder>();
  Rigidbody* box = Box("Box", {0, 1, 0});
  box->gameObject().setTag("Crate");
  auto* boxRecorder = box->gameObject().AddComponent<ContactRecorder>();
  float speedBeforeImpact = 0;
  boxRecorder->onEnter = [&](const Collision& c) {
    EXPECT_EQ(c.gameObject->tag(), "Ground");
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, &c.gameObject->transform());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f);  // towards the box
    EXPECT_EQ(c.contacts[0].thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(c.contacts[0].otherCollider, c.collider);
    // Relative velocity is the other side's minus one's own: the ground's 0 minus a falling -v is
    // +v for the box and -v for the ground. The tolerance of 0.25 covers the 0.2 m/s that gravity
    // adds in the step of the impact.
    EXPECT_NEAR(c.relativeVelocity.y, speedBeforeImpact, 0.25f);
    EXPECT_GT(c.impulse.y, 0.0f);
  };
  groundRecorder->onEnter = [&](const Collision& c) {
    EXPECT_EQ(c.gameObject->tag(), "Crate");
    EXPECT_EQ(c.rigidbody, box);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_LT(c.contacts[0].normal.y, -0.99f);
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
  };
  // Stops in the very frame of the first contact, so the stay counts below start from there. The
  // limit of 100 frames ends the loop if no contact is ever reported.
  for (int i = 0; i < 100 && boxRecorder->enters.empty(); ++i) {
    // Taken before the step, because by the time the callback runs the solver has already changed
    // the box's velocity.
    speedBeforeImpact = -box->velocity().y;
    Run(1);
  }
  ASSERT_EQ(boxRecorder->Count("enter:"), 1);
  EXPECT_EQ(groundRecorder->Count("enter:Box"), 1);
  Run(10);
  EXPECT_EQ(boxRecorder->Count("enter:"), 1);
  // Ten frames give exactly ten stays, so the step that reported the enter did not report a stay
  // as well.
  EXPECT_EQ(boxRecorder->Count("stay:Ground"), 10);
  EXPECT_EQ(groundRecorder->Count("stay:Box"), 10);

  // Lifting the box away by its transform must end the contact like any other parting, with one
  // exit on each side.
  box->transform().setPosition({0, 5, 0});
  Run(2);
  EXPECT_EQ(boxRecorder->Count("exit:Ground"), 1);
  EXPECT_EQ(groundRecorder->Count("exit:Box"), 1);
  EXPECT_EQ(boxRecorder->Count("trigger"), 0);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitAndNeverCollide) {
  Ground();
  GameObject* water = GameObject::Create("Water");
  water->transform().setPosition({0, 3, 0});
  auto* volume = water->AddComponent<BoxCollider>();
  // The volume fills y = 2.5 to 3.5, in the path of the fall from 6, so the car goes in and comes
  // out again before it lands.
  volume->setSize({4, 1, 4});
  volume->setIsTrigger(true);
  auto* waterRecorder = water->AddComponent<ContactRecorder>();
  // The sensor is a child of the falling body: the trigger sees the sensor,
  // and the body's object hears about it too.
  Rigidbody* car = Box("Car", {0, 6, 0});
  GameObject* sensor = GameObject::Create("Sensor", &car->transform());
  sensor->AddComponent<SphereCollider>()->setRadius(0.2f);
  auto* carRecorder = car->gameObject().AddComponent<ContactRecorder>();
  // A second body on an ignored layer falls through without a word.
  Rigidbody* ghost = Box("Ghost", {1, 6, 0});
  ghost->gameObject().setLayer(5);
  water->setLayer(6);
  Physics::IgnoreLayerCollision(5, 6);

  Run(150);
  EXPECT_EQ(waterRecorder->Count("trigger-enter:Car"), 1);
  EXPECT_EQ(waterRecorder->Count("trigger-enter:Sensor"), 1);
  EXPECT_EQ(waterRecorder->Count("trigger-exit:Car"), 1);
  EXPECT_EQ(waterRecorder->Count("trigger-exit:Sensor"), 1);
  EXPECT_GT(waterRecorder->Count("trigger-stay:Sensor"), 0);
  EXPECT_EQ(waterRecorder->Count("trigger-enter:Ghost"), 0);
  // A trigger takes part in no collisions, so plain enter events must be missing on both the
  // water's side and the car's.
  EXPECT_EQ(waterRecorder->Count("enter:"), 0);
  EXPECT_EQ(carRecorder->Count("trigger-enter:Water"), 2);  // for its box and for its sensor
  EXPECT_EQ(carRecorder->Count("enter:Water"), 0);
  EXPECT_EQ(carRecorder->Count("enter:Ground"), 1);
  EXPECT_NEAR(car->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicPropHitInACallbackTurnsDynamicAfterTheStep) {
  GameObject* prop = GameObject::Create("Prop");
  prop->setTag("RigidKine");
  // Its lower face is at y = -0.1, so it overlaps the slab from the start. Such a pair, with
  // neither side free to move, must stay silent.
  prop->transform().setPosition({0, 0.4f, 3});
  prop->AddComponent<BoxCollider>();
  auto* propBody = prop->AddComponent<Rigidbody>();
  propBody->setIsKinematic(true);
  // A kinematic prop resting in a static slab says nothing.
  auto* propRecorder = prop->AddComponent<ContactRecorder>();
  Ground();

  Rigidbody* car = FloatingBody("Car");
  car->transform().setPosition({0, 1, 0});
  car->setVelocity({0, 0, 10});
  Vector3 keptVelocity;
  auto* carRecorder = car->gameObject().AddComponent<ContactRecorder>();
  carRecorder->onEnter = [&](const Collision& c) {
    // Passes over contacts with other objects and those without a body, since there is no
    // rigidbody to switch.
    if (!c.gameObject->CompareTag("RigidKine") || !c.rigidbody) return;
    // Done while contacts are being reported: the property must read back as changed at once, and
    // the prop must then be able to move in later steps.
    c.rigidbody->setIsKinematic(false);
    EXPECT_FALSE(c.rigidbody->isKinematic());
    keptVelocity = car->velocity();
    car->setVelocity({0, 0, 10});
  };
  // The gap to the prop is 2 m and the car covers 0.2 m a step, so no hit can have happened after
  // three steps.
  Run(3);
  EXPECT_EQ(propRecorder->Count("enter:"), 0);
  Run(20);
  ASSERT_EQ(carRecorder->Count("enter:Prop"), 1);
  EXPECT_EQ(propRecorder->Count("enter:Car"), 1);
  EXPECT_LT(keptVelocity.z, 10.0f);  // the hit slowed the car before the callback put it back
  EXPECT_FALSE(propBody->IsSleeping());
  EXPECT_GT(prop->transform().position().z, 3.2f);  // pushed away as a free body
}

TEST_F(PhysicsTest, BodiesToldToIgnoreEachOtherPassThroughForAWhileAndHitTheRest) {
  // Two bodies closing on each other pass through with nothing felt or said.
  Rigidbody* runner = FloatingBody("Runner");
  Rigidbody* post = FloatingBody("Post");
  post->transform().setPosition({2, 10, 0});
  auto* runnerRecorder = runner->gameObject().AddComponent<ContactRecorder>();
  runner->IgnoreCollisionsWith(*post, 0.5f);
  EXPECT_TRUE(post->IsIgnoringCollisionsWith(*runner)) << "the pair is one, either way round";
  runner->setVelocity({5, 0, 0});
  // Twenty steps of 0.1 m bring the runner to x = 2, exactly where the post is, so any contact
  // between them would show in the speeds.
  Run(20);  // 0.4 s: the runner is half way through the post
  EXPECT_NEAR(runner->velocity().x, 5, 1e-3f);
  EXPECT_NEAR(post->velocity().magnitude(), 0, 1e-3f);
  EXPECT_EQ(runnerRecorder->Count("enter:Post"), 0);
  Run(5);
  EXPECT_FALSE(runner->IsIgnoringCollisionsWith(*post)) << "0.5 s is 25 steps";

  // A box resting on another falls through it when told, the contact it
  // rested on dropped at once, and lands on the ground as before.
  Ground();
  // The boxes are stacked face to face from the start, well below the first pair, which floats at
  // y = 10.
  Rigidbody* lower = Box("Lower", {10, 0.5f, 0});
  Rigidbody* upper = Box("Upper", {10, 1.5f, 0});
  auto* upperRecorder = upper->gameObject().AddComponent<ContactRecorder>();
  Run(30);
  ASSERT_EQ(upperRecorder->Count("enter:Lower"), 1);
  ASSERT_NEAR(upper->position().y, 1.5f, 0.02f);
  // Two seconds outlast the 50 frames that follow, so the pair is still ignored when the upper box
  // comes to rest inside the lower one.
  upper->IgnoreCollisionsWith(*lower, 2);
  Run(10);
  // After 0.2 s of free fall the box has dropped about 0.2 m, from 1.5 to about 1.3. A contact
  // kept alive would have held it up.
  EXPECT_LT(upper->position().y, 1.35f);
  EXPECT_EQ(upperRecorder->Count("exit:Lower"), 1);
  Run(40);
  EXPECT_EQ(upperRecorder->Count("enter:Ground"), 1);
  // Both boxes end at the same place at y = 0.5, each carried by the ground and not disturbed by
  // the other.
  EXPECT_NEAR(upper->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(lower->position().y, 0.5f, 0.05f);
  upper->IgnoreCollisionsWith(*lower, 0);
  EXPECT_FALSE(upper->IsIgnoringCollisionsWith(*lower)) << "zero ends it at once";
}

TEST_F(PhysicsTest, DestroyingOrSwitchingOffObjectsInCallbacksIsSafe) {
  auto* groundRecorder = Ground()->gameObject().AddComponent<ContactRecorder>();
  Rigidbody* doomed = Box("Doomed", {0, 1, 0});
  Rigidbody* hidden = Box("Hidden", {3, 1, 0});
  Rigidbody* compound = Box("Compound", {-3, 1, 0});
  GameObject* part = GameObject::Create("Part", &compound->transform());
  // The part reaches down to y = 0, so it meets the ground first and holds the compound at y = 1
  // until it is switched off.
  part->transform().setLocalPosition({0, -0.5f, 0});
  part->AddComponent<BoxCollider>();
  // The changes are made from the ground's side, while the step's contacts are still being handed
  // out, one kind for each body.
  groundRecorder->onEnter = [&](const Collision& c) {
    if (c.gameObject->name() == "Doomed") Object::Destroy(c.gameObject);
    if (c.gameObject->name() == "Hidden") c.gameObject->SetActive(false);
    if (c.gameObject->name() == "Compound") part->SetActive(false);
  };
  Run(60);
  // The object is gone after these frames, so the doomed pointer must not be followed from here
  // on.
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  EXPECT_FALSE(hidden->gameObject().activeInHierarchy());
  // The ray ends at y = 0.5, short of the ground, so only the hidden box could have been hit.
  EXPECT_FALSE(Physics::Raycast({3, 5, 0}, Vector3::down(), 4.5f));
  // The compound lost its lower part and settled on what remained.
  EXPECT_NEAR(compound->position().y, 0.5f, 0.02f);
  // A switched-off object still exists and can be named in an exit; a destroyed one cannot.
  EXPECT_EQ(groundRecorder->Count("exit:Hidden"), 1);
  EXPECT_EQ(groundRecorder->Count("exit:Doomed"), 0);  // nothing left to describe
  (void)doomed;
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(PhysicsRayTest, RaysMeetTheSurfaceOfLargeBoxesExactly) {
  // The size grows while the ray stays the same, so an error that scales with the box shows up at
  // the larger sizes.
  for (float size : {40.0f, 200.0f, 2000.0f, 4000.0f}) {
    // This test has no fixture, so each size gets a fresh engine. It must exist before the objects
    // are created, and it ends with the pass, which keeps slabs of different sizes from sharing a
    // world.
    Engine engine;
    GameObject* slab = GameObject::Create("slab");
    slab->transform().setPosition({0, -0.5f, 0});
    slab->AddComponent<BoxCollider>()->setSize({size, 1, size});
    RaycastHit hit;
    // The ray comes down off centre from y = 2 onto a top face at y = 0, so the distance must be 2
    // for each size.
    ASSERT_TRUE(Physics::Raycast({3, 2, -7}, Vector3::down(), hit, 10)) << size;
    EXPECT_NEAR(hit.point.y, 0, 1e-3) << size;
    EXPECT_NEAR(hit.distance, 2, 1e-3) << size;
  }
}

}  // namespace
}  // namespace vantrel
