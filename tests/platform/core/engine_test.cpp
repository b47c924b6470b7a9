// Lifecycle order, build scopes, activation, destruction and fixed steps.
#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Drives a real engine frame by frame and compares what happened with what should have. Recorder
// components append their callbacks to this one shared vector, so a single comparison covers
// order, repeats and absences. Make builds a tagged Recorder, RunFrame produces lines, and Take
// hands them over and empties the vector, so the next comparison starts from nothing. Tests of
// time, scenes and transforms look at engine state instead.
std::vector<std::string> journal;

// Writes every callback it receives, prefixed with its tag, into `journal`.
class Recorder : public Component {
 public:
  // Make assigns the tag after AddComponent, so a callback that runs before the assignment is
  // logged under "?".
  std::string tagText = "?";
  bool invokeInUpdate = false;

  void Awake() override { journal.push_back(tagText + ".Awake"); }
  void OnEnable() override { journal.push_back(tagText + ".OnEnable"); }
  void Start() override { journal.push_back(tagText + ".Start"); }
  void FixedUpdate() override { journal.push_back(tagText + ".FixedUpdate"); }
  void Update() override {
    journal.push_back(tagText + ".Update");
    if (invokeInUpdate) {
      // Cleared before anything is scheduled, so the timer and the coroutine start in one Update
      // only and the next frame's journal stays predictable.
      invokeInUpdate = false;
      Invoke(
          "later", [this] { journal.push_back(tagText + ".Invoke"); }, 0);
      // The body runs at once up to its first co_await, which is why RoutineBegin lands between
      // A.Update and B.Update.
      StartCoroutine(Routine());
    }
  }
  void LateUpdate() override { journal.push_back(tagText + ".LateUpdate"); }
  void OnGUI() override { journal.push_back(tagText + ".OnGUI"); }
  void OnDisable() override { journal.push_back(tagText + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tagText + ".OnDestroy"); }

 private:
  // The return type is qualified because inside the class the method's own name hides the type.
  vantrel::Routine Routine() {
    journal.push_back(tagText + ".RoutineBegin");
    // Resumes in the next frame, after the Updates and before the first LateUpdate.
    co_await NextFrame{};
    journal.push_back(tagText + ".RoutineResumed");
  }
};

class EngineTest : public EngineFixture {
 protected:
  void SetUp() override { journal.clear(); }
  // Returns a raw pointer, good until the object is destroyed at the end of a frame; tests that
  // look later hold a Ref.
  Recorder* Make(const std::string& name, const std::string& tagText, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<Recorder>();
    r->tagText = tagText;
    return r;
  }
  std::vector<std::string> Take() {
    auto out = journal;
    journal.clear();
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(EngineTest, FrameRunsCallbacksInTheDocumentedOrder) {
  {
    Engine::BuildScope scope;
    Make("a", "A");
    Make("b", "B");
    EXPECT_TRUE(journal.empty()) << "nothing wakes before the build closes";
  }
  // Waking goes component by component: A gets both Awake and OnEnable before B gets either.
  EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

  // 0.02 s: exactly one fixed step.
  auto* a = GameObject::Find("a")->GetComponent<Recorder>();
  a->invokeInUpdate = true;
  engine.RunFrame(0.02f);
  // The zero-delay Invoke does not run inside A.Update: it waits until B has updated too, but
  // still comes before the first LateUpdate of the same frame.
  EXPECT_EQ(Take(), (Lines{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                           "A.RoutineBegin", "B.Update", "A.Invoke", "A.LateUpdate", "B.LateUpdate",
                           "A.OnGUI", "B.OnGUI"}));

  Ref<Recorder> ref(a);
  Object::Destroy(&a->gameObject());
  // A frame of zero length runs no fixed step, so no FixedUpdate is expected. A is already marked
  // for destruction, yet it gets its full frame, coroutine included, before OnDisable and
  // OnDestroy close it.
  engine.RunFrame(0.0f);
  EXPECT_EQ(Take(), (Lines{"A.Update", "B.Update", "A.RoutineResumed", "A.LateUpdate",
                           "B.LateUpdate", "A.OnGUI", "B.OnGUI", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(EngineTest, DestroyedObjectStaysReadableUntilTheEndOfTheFrame) {
  Recorder* r = Make("victim", "V");
  Ref<Recorder> ref(r);
  engine.RunFrame(0.01f);
  Object::Destroy(&r->gameObject());
  EXPECT_EQ(ref.get(), r) << "Destroy takes effect at the end of the frame";
  // A lookup by name and a held Ref differ here: the mark hides the object from Find at once,
  // while the Ref turns null only after the frame.
  EXPECT_EQ(GameObject::Find("victim"), nullptr) << "but Find no longer offers it";
  engine.RunFrame(0.01f);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(EngineTest, ReachingThroughAGoneRefStopsWithTheTypeNamed) {
  Recorder* r = Make("victim", "V");
  Ref<Recorder> ref(r);
  Ref<GameObject> object(&r->gameObject());
  Object::Destroy(&r->gameObject());
  engine.RunFrame(0.01f);
  // The death check runs the statement in a child process, so the test goes on afterwards. The
  // optional group in the pattern allows for compilers that spell the anonymous namespace
  // differently or leave it out.
  EXPECT_DEATH(ref->Update(),
               "Ref<vantrel::(\\{anonymous\\}::|\\(anonymous namespace\\)::)?Recorder> used after");
  EXPECT_DEATH((void)(*object).name(),
               "Ref<vantrel::GameObject> used after its object was destroyed");
  // A Ref that was never given an object stops in the same way as one whose object is gone.
  EXPECT_DEATH((void)Ref<Transform>()->position(), "Ref<vantrel::Transform> used after");
}

// A field that the builder sets after AddComponent is visible in Awake, and
// an object instantiated inside an Awake is awake when Instantiate returns.
class ReadsFieldInAwake : public Component {
 public:
  int value = 0;
  // Starts at -1 so that an Awake that never ran differs from one that ran too early and saw 0.
  int seenInAwake = -1;
  bool childReady = false;
  void Awake() override {
    seenInAwake = value;
    GameObject* child = Resources::Instantiate("test/child");
    // Two journal lines at this point mean the child's Awake and OnEnable ran before Instantiate
    // returned, even though the holder is itself still waking.
    childReady = child && child->GetComponent<Recorder>() && journal.size() == 2;
  }
};

TEST_F(EngineTest, BuildScopeDefersAwakeAndNestedInstantiationIsImmediate) {
  Resources::RegisterPrefab("test/child", [] {
    GameObject* go = GameObject::Create("child");
    // The tag is set after AddComponent, yet "C.Awake" is expected, so the child must not wake
    // until the prefab function has returned.
    go->AddComponent<Recorder>()->tagText = "C";
    return go;
  });
  ReadsFieldInAwake* c = nullptr;
  {
    Engine::BuildScope scope;
    c = GameObject::Create("holder")->AddComponent<ReadsFieldInAwake>();
    c->value = 7;
  }
  EXPECT_EQ(c->seenInAwake, 7);
  EXPECT_TRUE(c->childReady);
  EXPECT_EQ(Take(), (Lines{"C.Awake", "C.OnEnable"}));
}

TEST_F(EngineTest, ActivationDrivesAwakeEnableAndDisable) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  Recorder* k = Make("child", "K", &parent->transform());
  EXPECT_TRUE(journal.empty()) << "an object created under an inactive parent sleeps";
  engine.RunFrame(0.01f);
  EXPECT_TRUE(journal.empty());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"K.Awake", "K.OnEnable"}));
  engine.RunFrame(0.01f);
  // Start waits for the first frame after waking; the remaining lines of that frame are dropped by
  // Take.
  EXPECT_EQ(Take().front(), "K.Start");

  parent->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"K.OnDisable"}));
  engine.RunFrame(0.01f);
  EXPECT_TRUE(journal.empty()) << "inactive objects get no updates";

  parent->SetActive(true);
  k->setEnabled(false);
  // Awake is not repeated on the second activation, and disabling the component alone gives the
  // same OnDisable as switching off its parent.
  EXPECT_EQ(Take(), (Lines{"K.OnEnable", "K.OnDisable"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
  struct Counter : Component {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++steps;
      seenDelta = Time::deltaTime();
    }
  };
  auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
  struct Case {
    float timeScale;
    int frames;
    int expectedSteps;
  };
  // Sixty frames of 1/60 s make one second: 1 / 0.02 = 50 steps at full speed, 25 at half and none
  // at zero. The tolerance of one step covers rounding and time carried over between cases.
  for (Case c : {Case{1.0f, 60, 50}, Case{0.5f, 60, 25}, Case{0.0f, 60, 0}}) {
    counter->steps = 0;
    Time::setTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(counter->steps, c.expectedSteps, 1) << "time scale " << c.timeScale;
  }
  // The last steps ran at half speed, since scale 0 runs none, so this also shows that scaling
  // changes how many steps run and not their length.
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f) << "deltaTime inside FixedUpdate is the fixed step";
  EXPECT_NEAR(Time::unscaledTime(), 3.0f, 1e-4f);
  // Scaled time adds up to 1 + 0.5 + 0 seconds, against three unscaled ones.
  EXPECT_NEAR(Time::time(), 1.5f, 1e-3f);
}

TEST_F(EngineTest, AnExceptionInOneComponentDoesNotStopTheOthers) {
  struct Throws : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // Created before the good one, so the throw comes while the other Update is still to run.
  GameObject::Create("bad")->AddComponent<Throws>();
  Make("good", "G");
  engine.RunFrame(0.01f);
  auto lines = Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "G.Update"), lines.end());
  auto log = Debug::TakeCaptured();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("boom"), std::string::npos);
}

TEST_F(EngineTest, ScenesReplaceObjectsButKeepPersistentOnes) {
  SceneRegistry::Register("test/one", [] {
    GameObject* keep = GameObject::Create("keeper");
    keep->setTag("Keep");
    Object::DontDestroyOnLoad(keep);
    GameObject::Create("first");
  });
  SceneRegistry::Register("test/two",
                          [] { GameObject::Create("second")->AddComponent<Recorder>(); });
  std::vector<std::string> loaded;
  engine.AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });

  // Loads at once, unlike LoadScene below, which only queues the change.
  ASSERT_TRUE(engine.LoadSceneNow("test/one"));
  SceneManager::LoadScene("test/two");
  EXPECT_EQ(SceneManager::activeSceneName(), "test/one") << "a load waits for the end of the frame";
  EXPECT_NE(GameObject::Find("first"), nullptr);
  engine.RunFrame(0.01f);
  EXPECT_EQ(SceneManager::activeSceneName(), "test/two");
  EXPECT_EQ(GameObject::Find("first"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Keep"), GameObject::Find("keeper"));
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(loaded, (std::vector<std::string>{"test/one", "test/two"}));

  // An unknown name is reported by the return value and leaves the current scene in place.
  EXPECT_FALSE(engine.LoadSceneNow("no such scene"));
  EXPECT_EQ(SceneManager::activeSceneName(), "test/two");
}

TEST_F(EngineTest, BackgroundLoadWaitsForActivation) {
  SceneRegistry::Register("test/bg", [] { GameObject::Create("bg-object"); });
  auto op = SceneManager::LoadSceneAsync("test/bg");
  op->allowSceneActivation = false;
  // Several frames show that the load stays at 0.9 for as long as activation is withheld.
  for (int i = 0; i < 5; ++i) engine.RunFrame(0.01f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  engine.RunFrame(0.01f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "test/bg");
}

TEST_F(EngineTest, TransformsComposeThroughTheHierarchy) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setRotation(Quaternion::Euler(0, 90, 0));
  parent->transform().setLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("c", &parent->transform());
  child->transform().setLocalPosition({0, 0, 1});
  Vector3 p = child->transform().position();
  // The local (0, 0, 1) is doubled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0), then
  // moved by the parent's 10 to x = 12.
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  child->transform().setPosition({10, 5, 0});
  // The world offset of 5 in y is untouched by a turn about y and halved by the parent's scale.
  EXPECT_NEAR(child->transform().localPosition().y, 2.5f, 1e-4);

  // Reparenting keeps the world pose.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
  EXPECT_EQ(parent->transform().childCount(), 0);
  // With no parent left to supply the factor 2, the child's own scale has to take it over.
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);
}

}  // namespace
}  // namespace vantrel
