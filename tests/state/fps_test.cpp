// The frame-rate probe and the low-frame-rate guard: when it counts a slow
// second, when it fires, what firing stores, and the dialog's two answers.
#include "state/fps.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/store/preferences.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "state/manage_quality.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Puts the quality manager and the guard on one object beside a tagged main camera, then arms the
// guard in a running game. A test that needs a different state changes Config after this.
class FpsTest : public EngineFixture {
 protected:
  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    engine.service<GuiSystem>();
    GameObject* holder = GameObject::Create("Fps");
    quality = holder->AddComponent<ManageQuality>();
    fps = holder->AddComponent<Fps>();
    Config::checkLowFps = true;
    Config::Step = Config::stepInGame;
    // Headless frames run at 60 a second: every second is slow below 1000.
    Config::constLowFps = 1000;
  }
  // Whole seconds of frames; the interval closes on the first frame after.
  void Seconds(int n) { RunFrames(60 * n + 1); }

  Camera* camera = nullptr;
  ManageQuality* quality = nullptr;
  Fps* fps = nullptr;
};

TEST_F(FpsTest, MeasuresFramesPerSecondOfRealTime) {
  // Back to a limit that 60 frames a second clears easily, so measuring can be checked without
  // slow seconds being counted.
  Config::constLowFps = 25;
  Seconds(2);
  // The range leaves room for the closing frame: an interval ends on the first frame past the
  // second, so the measured rate can fall slightly below 60.
  EXPECT_GE(fps->nbFPS, 58);
  EXPECT_LE(fps->nbFPS, 60);
  // A paused game still measures (time scale 0 stops only scaled time).
  Time::setTimeScale(0);
  Seconds(2);
  EXPECT_GE(fps->nbFPS, 58);
  EXPECT_EQ(fps->countLowFps, 0);
}

// The count is a running total and not a streak: 6 slow seconds, 3 paused ones that neither add
// nor reset, then 4 more give 10. The next slow second is the eleventh and fires.
TEST_F(FpsTest, EleventhSlowSecondFiresEvenWithFastSecondsBetween) {
  Seconds(6);
  EXPECT_EQ(fps->countLowFps, 6);
  Config::Step = Config::stepPause;  // paused seconds never count
  Seconds(3);
  EXPECT_EQ(fps->countLowFps, 6);
  Config::Step = Config::stepInGame;
  Seconds(4);
  EXPECT_EQ(fps->countLowFps, 10);
  EXPECT_FALSE(fps->dialogShown());
  Seconds(1);
  EXPECT_TRUE(fps->dialogShown());
  EXPECT_EQ(Config::Step, Config::stepPauseLowFps);
  EXPECT_FALSE(Config::checkLowFps);
  EXPECT_FALSE(Config::showGUI);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(AudioListener::pause());
  // The default of 0 differs from the expected 1, so a key that was not stored would fail the
  // check.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCheckLowFps, 0), 1);
  // Disarmed: more slow seconds change nothing.
  Config::Step = Config::stepInGame;
  // Twelve seconds would be enough to reach eleven again if the guard were still armed.
  Seconds(12);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCheckLowFps, 0), 1);
}

TEST_F(FpsTest, GuardNeverCountsWhenItCannotFire) {
  struct Case {
    const char* what;
    bool armed;
    int quality;
    int step;
  };
  const Case cases[] = {
      {"disarmed", false, 0, Config::stepInGame},
      {"already low quality", true, -1, Config::stepInGame},
      {"waiting for the first throttle", true, 0, Config::stepInGameButNotReady},
  };
  // The rows share one Fps object, so each sets the three conditions again and clears the count
  // before its run.
  for (const Case& c : cases) {
    Config::checkLowFps = c.armed;
    Config::Quality = c.quality;
    Config::Step = c.step;
    fps->countLowFps = 0;
    // One second more than an active guard needs, so a count of 0 means that it was held back and
    // not that time ran out.
    Seconds(12);
    EXPECT_EQ(fps->countLowFps, 0) << c.what;
    EXPECT_FALSE(fps->dialogShown()) << c.what;
  }
  // Checks the key and not its value, since reading a missing key would just return the default.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kCheckLowFps));
}

TEST_F(FpsTest, LowerQualityAnswerAppliesLowForThisRunOnly) {
  // The stored and the running quality start out equal at high, so any difference at the end comes
  // from the dialog's answer.
  PlayerPrefs::SetInt(PrefKeys::kQuality, 1);
  Config::Quality = 1;
  Seconds(12);
  ASSERT_TRUE(fps->dialogShown());
  // The dialog answers a real touch while the game stands still.
  const GuiButtonRecord* yes =
      engine.service<GuiSystem>().FindLastPassButton(Fps::kIncreasePerfStyle);
  ASSERT_NE(yes, nullptr);
  // Buttons are laid out from the top of the screen and touches from the bottom, so y is flipped.
  // On a screen 480 high, a button at y 100 with height 40 has its centre at 480 - 120 = 360.
  const Vector2 centre(yes->rect.x + yes->rect.width / 2,
                       static_cast<float>(Screen::height()) - (yes->rect.y + yes->rect.height / 2));
  // Press and release go into separate frames, so the dialog sees a whole tap.
  engine.input().InjectTouch(0, TouchPhase::Began, centre);
  RunFrames(1);
  engine.input().InjectTouch(0, TouchPhase::Ended, centre);
  RunFrames(1);
  EXPECT_FALSE(fps->dialogShown());
  EXPECT_EQ(Config::Step, Config::stepInGameButNotReady);
  EXPECT_EQ(Config::Quality, -1);
  EXPECT_FLOAT_EQ(Config::ObjectDistance, 500);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 500);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[13], 120);
  EXPECT_EQ(camera->renderingPath, Camera::RenderingPath::VertexLit);
  // The default of 9 makes a deleted key fail as well as an overwritten one.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kQuality, 9), 1) << "the stored choice stays";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(Config::showGUI);
}

TEST_F(FpsTest, DeclineAnswerResumesAndKeepsMutedAudioMuted) {
  Config::muteAll = true;
  Seconds(12);
  ASSERT_TRUE(fps->dialogShown());
  // Clicks through the GUI service directly, because the path from a touch to a button is covered
  // by the test above.
  engine.service<GuiSystem>().RequestClick(Fps::kNoStyle);
  RunFrames(2);
  EXPECT_FALSE(fps->dialogShown());
  EXPECT_EQ(Config::Quality, 0);
  // 800 is the far plane of level 0, so declining has left the picture as it was.
  EXPECT_FLOAT_EQ(camera->farClipPlane, 800);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(AudioListener::pause()) << "the player's mute outlives the dialog";
}

}  // namespace
}  // namespace vantrel
