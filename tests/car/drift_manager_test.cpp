// The drift panel built from its content: widgets and wiring, the
// end-of-drift popup, the free-ride reward and its count-up, the multiplier,
// the race figures and the gauge, driven through a real engine.
#include "car/drift_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "content/drift_panel.h"
#include "frontend/ui_builder.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_animator.h"
#include "state/brawn_manager.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

using Sounds = std::vector<std::string>;

// Feeds the gauge every frame, as the player's car does during a drift.
class GaugeFeeder : public Component {
 public:
  DriftManager* panel = nullptr;
  float gauge = 0;
  void Update() override { panel->UpdateWheel(gauge); }
};

class DriftManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterSounds();
    BrawnManager::instance().SetCoins(12345);
    canvas = CreateUIObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    root = BuildDriftManager(&canvas->transform());
    panel = root->GetComponent<DriftManager>();
    Audio::TakeStartedSounds();
  }
  // 1/64 s adds up exactly, so the 1.3 s wait ends on a known frame.
  void Frames(int n, float dt = 1.0f / 64) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  GameObject& Popup() const { return panel->textPointEnd->gameObject(); }
  UIAnimator& PopupAnimator() const { return *Popup().GetComponent<UIAnimator>(); }
  AudioSource& OwnSound() const { return *root->GetComponent<AudioSource>(); }
  std::string OwnSoundName() const { return OwnSound().clip->name; }
  const std::string& Coins() const { return panel->totalCoins->text; }
  static std::string AwardLine(const std::string& oldTotal, int award) {
    return oldTotal + " <color=yellow><size=24>+" + std::to_string(award) + "</size></color>";
  }

  GameObject* canvas = nullptr;
  GameObject* root = nullptr;
  DriftManager* panel = nullptr;
};

TEST_F(DriftManagerTest, BuildsNamedWiredWidgetsAndStartsInFreeRide) {
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(root->name(), "driftManager");
  struct Field {
    const char* name;
    const Object* wired;
  };
  const Field fields[] = {
      {"canvasWheelAll", panel->canvasWheelAll.object()},
      {"imgWheel", panel->imgWheel.object()},
      {"textFactor", panel->textFactor.object()},
      {"textPoint", panel->textPoint.object()},
      {"textPointEnd", panel->textPointEnd.object()},
      {"textPointTotalRace", panel->textPointTotalRace.object()},
      {"textPointPercent", panel->textPointPercent.object()},
      {"textRaceTime", panel->textRaceTime.object()},
      {"textRaceLap", panel->textRaceLap.object()},
      {"totalCoins", panel->totalCoins.object()},
      {"audioCoin", panel->audioCoin.object()},
      {"audio4x", panel->audio4x.object()},
      {"imgWrongWay", panel->imgWrongWay.object()},
      {"carDamage", panel->carDamage.object()},
      {"imgDamageFill", panel->imgDamageFill.object()},
      {"raceDriftPointLeft", panel->raceDriftPointLeft.object()},
      {"myRadar", panel->myRadar.object()},
      {"FreeFlight", panel->FreeFlight.object()},
      {"Race", panel->Race.object()},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    ASSERT_NE(f.wired, nullptr);
    GameObject* widget = ui::FindDescendant(*root, f.name);
    ASSERT_NE(widget, nullptr);
    const auto* asObject = dynamic_cast<const GameObject*>(f.wired);
    const auto* asComponent = dynamic_cast<const Component*>(f.wired);
    EXPECT_EQ(asObject ? asObject : &asComponent->gameObject(), widget);
  }
  EXPECT_EQ(panel->animPointEnd.get(), &PopupAnimator());
  EXPECT_EQ(panel->imgWheel->type, Image::Type::Filled);
  EXPECT_EQ(panel->imgWheel->fillMethod, Image::FillMethod::Radial360);
  EXPECT_EQ(panel->imgDamageFill->type, Image::Type::Filled);
  EXPECT_EQ(panel->imgDamageFill->fillMethod, Image::FillMethod::Horizontal);
  EXPECT_EQ(panel->audioCoin->clip->name, "Sounds/Coin");
  EXPECT_EQ(panel->audio4x->clip->name, "Sounds/Multiplier");
  EXPECT_TRUE(PopupAnimator().HasState(DriftManager::kPointGood));
  EXPECT_TRUE(PopupAnimator().HasState(DriftManager::kPointBad));

  // Creation: nothing of a drift shows, free ride with the plain total.
  EXPECT_FALSE(panel->canvasWheelAll->activeSelf());
  EXPECT_FALSE(Popup().activeSelf());
  EXPECT_FALSE(panel->imgWrongWay->activeSelf());
  EXPECT_TRUE(panel->FreeFlight->activeSelf());
  EXPECT_FALSE(panel->Race->activeSelf());
  EXPECT_EQ(panel->textPoint->text, "");
  EXPECT_EQ(panel->textFactor->text, "");
  EXPECT_EQ(Coins(), "12345");
  EXPECT_EQ(panel->StepDrawCoins, 0);

  // The panel lies over the driving buttons: it must take no touches.
  for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) {
    SCOPED_TRACE(g->gameObject().name());
    EXPECT_FALSE(g->raycastTarget);
  }
}

TEST_F(DriftManagerTest, GoodDriftWithoutPointsShowsAnEmptyPopupAndPaysAPlusZeroThatStays) {
  panel->UpdatePoint(0);
  panel->UpdatePointEnd(true);
  EXPECT_TRUE(Popup().activeSelf());
  EXPECT_EQ(panel->textPointEnd->text, "");
  EXPECT_EQ(PopupAnimator().currentState(), DriftManager::kPointGood);
  EXPECT_TRUE(PopupAnimator().isPlaying());
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{OwnSoundName()});

  panel->UpdatePointFreeFlight(0);
  EXPECT_EQ(BrawnManager::instance().Coins(), 12345);
  EXPECT_EQ(Coins(), AwardLine("12 345", 0));
  Frames(64 * 4);  // well past the wait and any count-up
  EXPECT_EQ(Coins(), AwardLine("12 345", 0));
  EXPECT_EQ(panel->StepDrawCoins, 2);
  EXPECT_FALSE(Popup().activeSelf());  // hid itself after 1.5 s
  Audio::TakeStartedSounds();

  // The next paying drift replaces the line and counts up as usual.
  panel->UpdatePointFreeFlight(25);
  EXPECT_EQ(Coins(), AwardLine("12 345", 2));
  Frames(64 * 3);
  EXPECT_EQ(Coins(), "12347");
  EXPECT_EQ(panel->StepDrawCoins, 0);
}

TEST_F(DriftManagerTest, PaysOneCoinPerTenPointsAfterTheOldTotal) {
  struct Case {
    int points, award;
  };
  const Case cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {25, 2}, {1234, 123}, {99999, 9999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    BrawnManager::instance().SetCoins(1234567);
    panel->UpdatePointFreeFlight(c.points);
    EXPECT_EQ(BrawnManager::instance().Coins(), 1234567 + c.award);
    EXPECT_EQ(Coins(), AwardLine("1 234 567", c.award));
    EXPECT_EQ(panel->StepDrawCoins, 1);
    EXPECT_EQ(panel->lastCoins, 1234567.0f);
  }
}

TEST_F(DriftManagerTest, CoinLineWaitsThenChimesThenCountsUpThenTracksTheStore) {
  panel->UpdatePointFreeFlight(190);  // 19 coins: 12 345 -> 12 364
  Frames(83);                         // 1.297 s: still waiting
  EXPECT_EQ(panel->StepDrawCoins, 1);
  EXPECT_EQ(Coins(), AwardLine("12 345", 19));
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{});
  Frames(1);  // 1.3125 s: past the wait
  EXPECT_EQ(panel->StepDrawCoins, 2);
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{"Sounds/Coin"});
  EXPECT_EQ(Coins(), AwardLine("12 345", 19));  // the count-up starts next frame

  Frames(18);  // progress 18 x 1.8 / 64 = 0.506: 12 354.6 shown floored
  EXPECT_EQ(Coins(), "12 354");
  Frames(17);  // 35 frames: 0.984, not there yet
  EXPECT_EQ(panel->StepDrawCoins, 2);
  EXPECT_EQ(Coins(), "12 363");
  Frames(1);  // 36 frames = 0.5625 s: the new total, blank-separated
  EXPECT_EQ(Coins(), "12 364");
  EXPECT_EQ(panel->StepDrawCoins, 0);
  Frames(1);
  EXPECT_EQ(Coins(), "12364");  // steady again: the plain total

  // Coins earned elsewhere show on the next frame.
  BrawnManager::instance().AddCoins(100);
  Frames(1);
  EXPECT_EQ(Coins(), "12464");
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{});
}

TEST_F(DriftManagerTest, ANewAwardDuringTheCountUpRestartsFromTheThenCurrentTotal) {
  panel->UpdatePointFreeFlight(100);  // 12 345 -> 12 355
  Frames(84 + 10);                    // counting up
  ASSERT_EQ(panel->StepDrawCoins, 2);
  panel->UpdatePointFreeFlight(50);  // 12 355 -> 12 360
  EXPECT_EQ(Coins(), AwardLine("12 355", 5));
  EXPECT_EQ(panel->StepDrawCoins, 1);
  EXPECT_EQ(panel->lastCoinsCount, 0.0f);
}

TEST_F(DriftManagerTest, PopupFeedbackFollowsThePanelsOwnSoundSource) {
  // A spoiled drift shakes the popup and makes no sound.
  panel->UpdatePoint(123.4f);
  EXPECT_EQ(panel->textPoint->text, "123");
  panel->UpdatePointEnd(false);
  EXPECT_EQ(panel->textPointEnd->text, "123");
  EXPECT_EQ(PopupAnimator().currentState(), DriftManager::kPointBad);
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{});

  // Re-shown before it expired: the hide is put off, not kept.
  Frames(64);
  panel->UpdatePointEnd(false);
  Frames(64);  // 2 s after the first, 1 s after the second
  EXPECT_TRUE(Popup().activeSelf());
  Frames(40);
  EXPECT_FALSE(Popup().activeSelf());

  // With the panel's sound source off the points still show, bare.
  OwnSound().setEnabled(false);
  panel->UpdatePoint(2500.5f);
  panel->UpdatePointEnd(true);
  EXPECT_TRUE(Popup().activeSelf());
  EXPECT_EQ(panel->textPointEnd->text, "2501");
  EXPECT_FALSE(PopupAnimator().isPlaying());
  EXPECT_EQ(PopupAnimator().currentState(), DriftManager::kPointBad);  // nothing new played
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{});
}

TEST_F(DriftManagerTest, MultiplierTextPulsesAboveOneAndChimesAtFour) {
  panel->canvasWheelAll->SetActive(true);  // a drift is under way
  UIAnimator& pulse = *panel->textFactor->GetComponent<UIAnimator>();
  struct Case {
    int factor;
    const char* text;
    bool pulses;
    Sounds sounds;
  };
  const std::vector<Case> cases = {
      {0, "", false, {}},
      {1, "1X", false, {}},
      {2, "2X", true, {}},
      {3, "3X", true, {}},
      {4, "4X", true, {"Sounds/Multiplier"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    pulse.Stop();
    Frames(1);
    panel->UpdateFactor(c.factor);
    EXPECT_EQ(panel->textFactor->text, c.text);
    EXPECT_EQ(pulse.isPlaying(), c.pulses);
    if (c.pulses) {
      EXPECT_EQ(pulse.currentState(), DriftManager::kFactorPulse);
    }
    EXPECT_EQ(Audio::TakeStartedSounds(), c.sounds);
  }

  // A switched-off chime stays quiet; a hidden panel does not pulse.
  Frames(64);
  panel->audio4x->setEnabled(false);
  panel->UpdateFactor(4);
  EXPECT_EQ(Audio::TakeStartedSounds(), Sounds{});
  pulse.Stop();
  root->SetActive(false);
  panel->UpdateFactor(3);
  EXPECT_EQ(panel->textFactor->text, "3X");
  EXPECT_FALSE(pulse.isPlaying());
}

TEST_F(DriftManagerTest, RaceTimeReadsMinutesAndSecondsAndBlinksBelowTwentySeconds) {
  const Color white = DriftManager::kTimeWhite, red = DriftManager::kTimeRed;
  struct Case {
    float t;
    bool forceWhite;
    const char* text;
    Color color;
  };
  const Case cases[] = {
      {80.0f, true, "01:20", white},  {20.0f, false, "00:20", white},
      {19.9f, false, "00:19", red},    // 29.85 rounds to 30: even
      {19.5f, false, "00:19", white},  // 29.25 rounds to 29: odd
      {19.0f, false, "00:19", red},    // 28.5: halves go to the even 28
      {9.99f, false, "00:09", white},  // 14.985 rounds to 15
      {15.0f, true, "00:15", white},   // 22.5 would be red; forced white
      {0.0f, false, "00:00", red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    panel->UpdateRaceTime(c.t, c.forceWhite);
    EXPECT_EQ(panel->textRaceTime->text, c.text);
    EXPECT_EQ(panel->textRaceTime->color, c.color);
  }

  // Counting down from 20 s the colour flips every two thirds of a second.
  panel->UpdateRaceTime(25.0f, true);
  int flips = 0;
  Color last = white;
  for (int hundredths = 2000; hundredths > 1000; --hundredths) {
    panel->UpdateRaceTime(hundredths / 100.0f, false);
    if (!(panel->textRaceTime->color == last)) ++flips;
    last = panel->textRaceTime->color;
  }
  // The first tick below 20 s turns red, then 10 s x 1.5 flips.
  EXPECT_EQ(flips, 16);
}

TEST_F(DriftManagerTest, RaceFiguresAndModes) {
  panel->StartRace();
  EXPECT_FALSE(panel->FreeFlight->activeSelf());
  EXPECT_TRUE(panel->Race->activeSelf());

  struct Case {
    int point, percent;
    const char* caption;
    const char* percentText;
  };
  const Case cases[] = {
      {1500, 0, "DRIFTPOINT LEFT", ""},  {2400, 12, "DRIFTPOINT OK !", "+12%"},
      {0, 0, "DRIFTPOINT LEFT", ""},  // the percentage of before goes
      {-300, -5, "DRIFTPOINT LEFT", ""}, {3000, 1, "DRIFTPOINT OK !", "+1%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    panel->UpdatePointTotalRace(c.point, c.percent);
    EXPECT_EQ(panel->textPointTotalRace->text, std::to_string(c.point));
    EXPECT_EQ(panel->raceDriftPointLeft->text, c.caption);
    EXPECT_EQ(panel->textPointPercent->text, c.percentText);
  }

  panel->UpdateRaceLap(1, 3);
  EXPECT_EQ(panel->textRaceLap->text, "1/3");
  panel->UpdateWrongWay(true);
  EXPECT_TRUE(panel->imgWrongWay->activeSelf());
  panel->UpdateWrongWay(false);
  EXPECT_FALSE(panel->imgWrongWay->activeSelf());
  panel->ShowCarDamage(false);
  EXPECT_FALSE(panel->carDamage->activeSelf());
  panel->ShowCarDamage(true);
  EXPECT_TRUE(panel->carDamage->activeSelf());
  panel->UpdateCarDamage(0.5f);
  EXPECT_EQ(panel->imgDamageFill->fillAmount, 0.5f);

  // Back to free ride, with the total as it is now, at once.
  BrawnManager::instance().SetCoins(777);
  panel->StopRace();
  EXPECT_TRUE(panel->FreeFlight->activeSelf());
  EXPECT_FALSE(panel->Race->activeSelf());
  EXPECT_EQ(Coins(), "777");
}

TEST_F(DriftManagerTest, GaugeFillsAndSpinsOnlyOnceFull) {
  auto* feeder = canvas->AddComponent<GaugeFeeder>();
  feeder->panel = panel;
  Transform& wheel = panel->imgWheel->transform();
  const auto turn = [&] { return wheel.localEulerAngles().z; };

  struct Case {
    float gauge, fill;
  };
  for (const Case& c : {Case{-0.2f, 0}, Case{0.5f, 0.5f}, Case{0.999f, 0.999f}}) {
    SCOPED_TRACE(c.gauge);
    feeder->gauge = c.gauge;
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(panel->imgWheel->fillAmount, c.fill);
    EXPECT_NEAR(Quaternion::Angle(wheel.localRotation(), Quaternion::identity()), 0, 1e-3f);
  }

  feeder->gauge = 1.0f;
  Frames(1, 0.1f);  // -50 degrees
  EXPECT_FLOAT_EQ(panel->imgWheel->fillAmount, 1.0f);
  EXPECT_NEAR(turn(), 310.0f, 1e-2f);
  feeder->gauge = 1.2f;
  Frames(2, 0.1f);  // -150 degrees in all: clockwise on screen
  EXPECT_FLOAT_EQ(panel->imgWheel->fillAmount, 1.0f);
  EXPECT_NEAR(turn(), 210.0f, 1e-2f);

  // Frame time is scaled time: a paused game does not spin the gauge.
  Time::setTimeScale(0);
  Frames(3, 0.1f);
  EXPECT_NEAR(turn(), 210.0f, 1e-2f);
  Time::setTimeScale(1);
  feeder->gauge = 0.8f;
  Frames(3, 0.1f);
  EXPECT_NEAR(turn(), 210.0f, 1e-2f);
  EXPECT_FLOAT_EQ(panel->imgWheel->fillAmount, 0.8f);
}

}  // namespace
}  // namespace vantrel
