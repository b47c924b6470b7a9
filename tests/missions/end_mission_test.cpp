// The finish line and its warning light: who may cross it and when the win
// follows, and the light's blink timing.
#include "missions/end_mission.h"

#include <gtest/gtest.h>

#include <memory>

#include "missions/clignote.h"
#include "missions/manage_mission.h"
#include "missions/start_mission.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// The tests build a finish by hand and call OnTriggerEnter themselves, so no car has to overlap
// the line physically; only the wait afterwards runs in engine frames.
class FinishLineTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* missions = GameObject::Create("Missions");
    GameObject::Create("Spot", &missions->transform())->AddComponent<StartMission>();
    missions->AddComponent<ManageMission>()->DontSpawnMission = true;
  }

  // The light goes on before EndMission, so it is already on the object when the finish component
  // is added. With withLight false the member `light` is not written, so such a test must not read
  // it.
  EndMission* MakeLine(bool withLight) {
    GameObject* go = GameObject::Create("Finish");
    go->AddComponent<BoxCollider>()->setIsTrigger(true);
    if (withLight) {
      go->AddComponent<MeshRenderer>();
      light = go->AddComponent<Clignote>();
    }
    return go->AddComponent<EndMission>();
  }
  // Every body is named "car", the one on layer 0 too, so the table's "another body" can be
  // refused only by its layer.
  Collider& Car(int layer) {
    GameObject* go = GameObject::Create("car");
    go->setLayer(layer);
    return *go->AddComponent<BoxCollider>();
  }
  Clignote* light = nullptr;
};

// Each refused row differs from the winning one in a single column (step, layer or light), so a
// wrong result points at the condition that broke.
TEST_F(FinishLineTest, OnlyTheDrivingPlayersCarCrossingALitLineWinsAfterTheWait) {
  struct Case {
    const char* what;
    int step;
    int layer;
    bool lightOn;
    bool wins;
  };
  const Case cases[] = {
      {"the player driving", Config::stepInGame, 8, true, true},
      {"waiting at the start", Config::stepInGameButNotReady, 8, true, false},
      {"another body", Config::stepInGame, 0, true, false},
      {"the light is off", Config::stepInGame, 8, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EndMission* line = MakeLine(true);
    engine.RunFrame(kFrame);
    light->setWarning(c.lightOn);
    // Set anew for each case, since the winning row leaves the step at stepWinMission.
    Config::Step = c.step;
    line->OnTriggerEnter(Car(c.layer));
    EXPECT_EQ(line->isFin, c.wins);
    EXPECT_EQ(light->isWarning, c.lightOn && !c.wins) << "a crossing switches the light off";
    // Together the two runs bracket the 0.8 s wait: 0.75 s falls short of it and 0.85 s is past
    // it, so the exact frame of the win does not matter.
    RunSeconds(0.75f);
    EXPECT_EQ(Config::Step, c.step) << "not before the wait";
    RunSeconds(0.1f);
    EXPECT_EQ(Config::Step, c.wins ? Config::stepWinMission : c.step);
    EXPECT_FALSE(line->isFin);
    Object::Destroy(&line->gameObject());
  }
}

TEST_F(FinishLineTest, ASecondCarDuringTheWaitChangesNothing) {
  EndMission* line = MakeLine(false);
  engine.RunFrame(kFrame);
  Config::Step = Config::stepInGame;
  line->OnTriggerEnter(Car(8));
  RunSeconds(0.4f);
  line->OnTriggerEnter(Car(8));
  // Now 0.85 s after the first car but only 0.45 s after the second. A wait restarted by the
  // second car would last until 1.2 s and fail the check below.
  RunSeconds(0.45f);
  EXPECT_EQ(Config::Step, Config::stepWinMission);
  // The win at 0.8 s was the only one: a second finish would win again
  // 0.4 s later, after the step was set back to driving.
  Config::Step = Config::stepInGame;
  RunSeconds(0.5f);
  EXPECT_EQ(Config::Step, Config::stepInGame);
}

// The step matters twice, at the crossing and when the wait ends. A finish whose wait ends in
// another step gives no win and keeps isFin set.
TEST_F(FinishLineTest, AFinishWhoseCarStoppedDrivingMeanwhileStaysSpent) {
  EndMission* line = MakeLine(false);
  engine.RunFrame(kFrame);
  Config::Step = Config::stepInGame;
  line->OnTriggerEnter(Car(8));
  Config::Step = Config::stepPause;
  RunSeconds(1);
  EXPECT_EQ(Config::Step, Config::stepPause);
  EXPECT_TRUE(line->isFin);
  Config::Step = Config::stepInGame;
  // Step and layer are those of a winning crossing, so the refusal can only come from the first
  // one having used up the line.
  line->OnTriggerEnter(Car(8));
  RunSeconds(1);
  EXPECT_EQ(Config::Step, Config::stepInGame);
}

class WarningLightTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("Light");
    renderer = go->AddComponent<MeshRenderer>();
    shared = std::make_shared<Material>();
    shared->color = Color(0, 0, 1, 1);
    renderer->setMaterial(shared);
    light = go->AddComponent<Clignote>();
    light->colorWarn = Color(1, 0.5f, 0, 1);
  }
  Color Shown() { return renderer->material()->color; }
  // Runs to `t` seconds after the start frame.
  void At(float t) {
    // The half frame absorbs float error: At(kFrame) runs exactly one frame, as 0.5 frame is below
    // the target and 1.5 frames is not. Times are absolute, so samples must be taken in rising
    // order.
    while (elapsed_ + kFrame / 2 < t) {
      engine.RunFrame(kFrame);
      elapsed_ += kFrame;
    }
  }

  MeshRenderer* renderer = nullptr;
  std::shared_ptr<Material> shared;
  Clignote* light = nullptr;
  float elapsed_ = 0;
};

// One cycle lasts 1.6 s: white to 0.6 s, warning to 1.6 s, white to 2.2 s, then warning again. The
// samples sit close to these edges.
TEST_F(WarningLightTest, ShowsWhiteForSixTenthsAndTheWarningColourForOneSecond) {
  const Color white = Color::white();
  At(kFrame);  // starts
  struct Sample {
    float t;
    bool warn;
  };
  for (const Sample& s : {Sample{0.3f, false}, Sample{0.7f, true}, Sample{1.55f, true},
                          Sample{1.7f, false}, Sample{2.15f, false}, Sample{2.3f, true}}) {
    At(s.t);
    EXPECT_EQ(Shown(), s.warn ? light->colorWarn : white) << "at " << s.t << " s";
  }
  EXPECT_EQ(shared->color, Color(0, 0, 1, 1)) << "the shared material keeps its colour";
}

TEST_F(WarningLightTest, SwitchedOffItStaysWhiteAndSwitchedOnItBlinksAtOnce) {
  At(0.7f);
  light->setWarning(false);
  EXPECT_EQ(Shown(), Color::white());
  // A chain still running would be in its second warning phase here, from 2.2 s to 3.2 s, so white
  // proves that it stopped.
  At(3);
  EXPECT_EQ(Shown(), Color::white());
  // Twice on: still one blink chain, so the phases keep their lengths (the
  // second call leaves the warning colour up for its full second).
  light->setWarning(true);
  light->setWarning(true);
  EXPECT_EQ(Shown(), light->colorWarn);
  // Switching on at 3 s begins with the warning colour, unlike the start: warning to 4.0 s, white
  // to 4.6 s, then warning again.
  At(3.95f);
  EXPECT_EQ(Shown(), light->colorWarn);
  At(4.05f);
  EXPECT_EQ(Shown(), Color::white());
  At(4.5f);
  EXPECT_EQ(Shown(), Color::white());
  At(4.7f);
  EXPECT_EQ(Shown(), light->colorWarn);
}

}  // namespace
}  // namespace vantrel
