// The engine dispatches a per-frame callback only to classes that do
// something in it, and keeps per-type lists for FindObjectsOfType. Neither
// may cost a component a callback or a search a result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

std::vector<std::string> calls;

// Only FixedUpdate: its Update, LateUpdate and OnGUI are the empty ones.
class FixedOnly : public Component {
 public:
  void FixedUpdate() override { calls.push_back(name() + ".FixedUpdate"); }
};

// Derived from a class whose Update is empty, with an Update of its own.
class UpdatesToo : public FixedOnly {
 public:
  void Update() override { calls.push_back(name() + ".Update"); }
};

class Everything : public Component {
 public:
  void FixedUpdate() override { calls.push_back(name() + ".FixedUpdate"); }
  void Update() override { calls.push_back(name() + ".Update"); }
  void LateUpdate() override { calls.push_back(name() + ".LateUpdate"); }
  void OnGUI() override { calls.push_back(name() + ".OnGUI"); }
};

// Nothing per frame at all.
class Idle : public Component {};

class DispatchTest : public EngineFixture {
 protected:
  void SetUp() override { calls.clear(); }
  // The calls of one frame that runs exactly one fixed step.
  std::vector<std::string> OneFrame() {
    calls.clear();
    engine.RunFrame(0.02f);
    return calls;
  }
};

using Calls = std::vector<std::string>;

TEST_F(DispatchTest, EveryClassGetsTheCallbacksItHasWhereverItsNeighboursHaveNone) {
  GameObject::Create("idle")->AddComponent<Idle>();
  GameObject::Create("fixed")->AddComponent<FixedOnly>();
  GameObject::Create("both")->AddComponent<UpdatesToo>();
  GameObject::Create("all")->AddComponent<Everything>();
  const Calls expected = {"fixed.FixedUpdate", "both.FixedUpdate", "all.FixedUpdate", "both.Update",
                          "all.Update",        "all.LateUpdate",   "all.OnGUI"};
  // The first frame finds the empty callbacks; the later ones skip them.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(OneFrame(), expected);
  }
}

TEST_F(DispatchTest, ComponentsThatComeLaterOrWakeUpLaterGetTheirCallbacks) {
  struct Case {
    const char* what;
    void (*before)(GameObject& late);  // while the classes are being sorted
    void (*after)(GameObject& late);   // then: "late" must run a FixedOnly and an Everything
  };
  const std::vector<Case> cases = {
      {"added after the classes were sorted", [](GameObject&) {},
       [](GameObject& late) {
         late.AddComponent<FixedOnly>();
         late.AddComponent<Everything>();
       }},
      {"on an object switched on after the classes were sorted",
       [](GameObject& late) {
         late.AddComponent<FixedOnly>();
         late.AddComponent<Everything>();
         late.SetActive(false);
       },
       [](GameObject& late) { late.SetActive(true); }},
      {"enabled after the classes were sorted",
       [](GameObject& late) {
         late.AddComponent<FixedOnly>()->setEnabled(false);
         late.AddComponent<Everything>()->setEnabled(false);
       },
       [](GameObject& late) {
         for (const auto& c : late.components()) c->setEnabled(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One of each class runs first, so that their empty callbacks are known.
    GameObject* early = GameObject::Create("early");
    early->AddComponent<FixedOnly>();
    early->AddComponent<Everything>();
    GameObject* late = GameObject::Create("late");
    c.before(*late);
    OneFrame();
    OneFrame();
    c.after(*late);
    OneFrame();  // Start
    const Calls got = OneFrame();
    const auto count = [&](const char* call) { return std::count(got.begin(), got.end(), call); };
    EXPECT_EQ(count("late.FixedUpdate"), 2);  // FixedOnly's and Everything's
    EXPECT_EQ(count("late.Update"), 1);
    EXPECT_EQ(count("late.LateUpdate"), 1);
    EXPECT_EQ(count("late.OnGUI"), 1);
    Object::Destroy(early);
    Object::Destroy(late);
    OneFrame();
  }
}

TEST_F(DispatchTest, RemovedComponentsLeaveTheDispatchAndTheOthersKeepTheirOrder) {
  std::vector<Everything*> all;
  for (const char* n : {"a", "b", "c", "d"})
    all.push_back(GameObject::Create(n)->AddComponent<Everything>());
  OneFrame();
  Object::Destroy(all[1]);                 // a component
  Object::Destroy(&all[2]->gameObject());  // an object
  OneFrame();
  const Calls expected = {"a.FixedUpdate", "d.FixedUpdate", "a.Update", "d.Update",
                          "a.LateUpdate",  "d.LateUpdate",  "a.OnGUI",  "d.OnGUI"};
  EXPECT_EQ(OneFrame(), expected);
  GameObject::Create("e")->AddComponent<Everything>();
  OneFrame();
  const Calls got = OneFrame();
  EXPECT_EQ(got.back(), "e.OnGUI");
  EXPECT_EQ(got.size(), 12u);
}

// Searches from OnDestroy, while the component is on its way out.
class SearchesWhenDestroyed : public Component {
 public:
  size_t seen = 0;
  void OnDestroy() override { seen = FindObjectsOfType<Everything>(true).size(); }
};

TEST_F(DispatchTest, TypeSearchesFollowComponentsComingGoingAndSwitchingOff) {
  auto names = [](const std::vector<Everything*>& found) {
    std::vector<std::string> out;
    for (auto* e : found) out.push_back(e->name());
    return out;
  };
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Everything>();
  EXPECT_EQ(names(FindObjectsOfType<Everything>()), (std::vector<std::string>{"a"}));
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Everything>();
  EXPECT_EQ(names(FindObjectsOfType<Everything>()), (std::vector<std::string>{"a", "b"}));
  a->SetActive(false);
  EXPECT_EQ(names(FindObjectsOfType<Everything>()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(names(FindObjectsOfType<Everything>(true)), (std::vector<std::string>{"a", "b"}));
  a->SetActive(true);
  // Marked for destruction: gone from searches at once, before the frame ends.
  Object::Destroy(a->GetComponent<Everything>());
  EXPECT_EQ(names(FindObjectsOfType<Everything>()), (std::vector<std::string>{"b"}));
  auto* watcher = b->AddComponent<SearchesWhenDestroyed>();
  (void)watcher;
  OneFrame();
  Object::Destroy(b);
  OneFrame();
  EXPECT_TRUE(FindObjectsOfType<Everything>(true).empty());
  EXPECT_EQ(FindObjectOfType<SearchesWhenDestroyed>(true), nullptr);
  // A search for a base class finds the derived ones too, in creation order.
  GameObject::Create("c")->AddComponent<UpdatesToo>();
  GameObject::Create("d")->AddComponent<FixedOnly>();
  std::vector<std::string> found;
  for (auto* f : FindObjectsOfType<FixedOnly>()) found.push_back(f->name());
  EXPECT_EQ(found, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(FindObjectsOfType<UpdatesToo>().size(), 1u);
}

}  // namespace
}  // namespace vantrel
