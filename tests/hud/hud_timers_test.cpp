// The HUD's timers: the typewriter's delay, letter pace, lifetime and sound
// cues, and the wrong-way alert's build-up and run-back.
#include <gtest/gtest.h>

#include <string>

#include "hud/typewriter.h"
#include "hud/wrong_way_alert.h"

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 60;

// Frames until every letter shows, or -1 when that never happens within `limit`.
int FramesToType(Typewriter& t, int limit) {
  for (int f = 1; f <= limit; ++f) {
    t.Advance(kFrame, false);
    if (t.countLettreInstruction == t.totalLetters()) return f;
  }
  return -1;
}

TEST(Typewriter, TypesOneLetterPerSixHundredthsAfterTheDelay) {
  struct Case {
    std::string msg;
    float delay;
    int letters;
  } cases[] = {
      {"0123456789", 0, 10},
      {"0123456789", 0.5f, 10},
      {"Turn right", 1, 10},
      // Chinese letters are whole characters, never split bytes.
      {"向右转弯", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg);
    Typewriter t;
    t.Post(c.msg, 0, c.delay);
    EXPECT_EQ(t.totalLetters(), c.letters);
    // The whole text takes letters x 0.06 s after the delay, give or take
    // the frame on which the last one falls.
    const float expected = c.delay + c.letters * Typewriter::kLetterSeconds;
    const int frames = FramesToType(t, 600);
    EXPECT_NEAR(frames * kFrame, expected, kFrame * 1.01f);
    EXPECT_EQ(t.shown(), c.msg);
  }
}

TEST(Typewriter, ShowsNothingBeforeTheDelayAndAtMostOneLetterAFrame) {
  Typewriter t;
  t.Post("abcdef", 0, 0.5f);
  for (int f = 0; f < 29; ++f) t.Advance(kFrame, false);
  EXPECT_EQ(t.countLettreInstruction, 0);
  EXPECT_EQ(t.shown(), "");
  // A long frame still types a single letter.
  t.Advance(1.0f, false);
  EXPECT_EQ(t.countLettreInstruction, 1);
  EXPECT_EQ(t.shown(), "a");
}

TEST(Typewriter, LifetimeEndsTheInstructionUnlessItIsZero) {
  Typewriter timed;
  timed.Post("hello", 1.0f, 0);
  bool ended = false;
  int frames = 0;
  while (!ended && frames < 600) {
    ended = timed.Advance(kFrame, false).ended;
    ++frames;
  }
  EXPECT_TRUE(ended);
  EXPECT_NEAR(frames * kFrame, 1.0f, kFrame * 1.01f);
  EXPECT_FALSE(timed.isInstruction);

  // Lifetime 0 lasts until ended, even past the 99999 s it stands for.
  Typewriter lasting;
  lasting.Post("hello", 0, 0);
  EXPECT_EQ(lasting.countTotalInstruction, Typewriter::kUntilEnded);
  for (int f = 0; f < 100; ++f) lasting.Advance(2000.0f, false);
  EXPECT_TRUE(lasting.isInstruction);
  lasting.End();
  EXPECT_FALSE(lasting.isInstruction);
  EXPECT_FALSE(lasting.Advance(kFrame, false).textChanged);
}

TEST(Typewriter, StartsTheSoundWithALetterAndStopsItWhenAllAreShown) {
  Typewriter t;
  t.Post("ab", 0, 0);
  bool playing = false;
  int starts = 0, stops = 0;
  for (int f = 0; f < 30; ++f) {
    const Typewriter::Frame frame = t.Advance(kFrame, playing);
    if (frame.startSound) {
      ++starts;
      playing = true;
    }
    if (frame.stopSound) {
      ++stops;
      playing = false;
    }
  }
  EXPECT_EQ(starts, 1);  // the second letter finds it still playing
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(playing);
}

TEST(Typewriter, BeginTypesNothingUntilAnInstructionComes) {
  Typewriter t;
  t.Begin();
  EXPECT_TRUE(t.isInstruction);
  for (int f = 0; f < 60; ++f) EXPECT_FALSE(t.Advance(kFrame, false).textChanged);
  EXPECT_EQ(t.shown(), "");
}

// Faces away for `away` seconds, then back for `back` seconds.
struct AlertRun {
  bool raisedAfterAway;
  bool raisedAfterBack;
};
AlertRun RunAlert(float away, float back, float awayAngle = 150) {
  WrongWayAlert a;
  for (int f = 0; f < static_cast<int>(away * 60 + 0.5f); ++f) a.Update(awayAngle, kFrame);
  AlertRun run{a.activeAlert, false};
  for (int f = 0; f < static_cast<int>(back * 60 + 0.5f); ++f) a.Update(10, kFrame);
  run.raisedAfterBack = a.activeAlert;
  return run;
}

TEST(WrongWayAlert, RaisesAfterTwoSecondsAwayAndRunsBackAtOneAndAHalfTimes) {
  struct Case {
    float away, back, angle;
    bool raised, stillRaised;
  } cases[] = {
      {1.9f, 0, 150, false, false},
      {2.1f, 0, 150, true, true},
      {2.1f, 0, -120, true, true},  // either side
      {2.1f, 0, 80, false, false},  // within 90 degrees is the right way
      // Just over 2 s built up take just over 1.33 s to run back.
      {2.1f, 1.2f, 150, true, true},
      {2.1f, 1.45f, 150, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.away << " s away at " << c.angle << ", " << c.back << " s back");
    const AlertRun run = RunAlert(c.away, c.back, c.angle);
    EXPECT_EQ(run.raisedAfterAway, c.raised);
    EXPECT_EQ(run.raisedAfterBack, c.stillRaised);
  }
}

TEST(WrongWayAlert, ARaisedAlertStopsCountingAndResetClearsIt) {
  WrongWayAlert a;
  for (int f = 0; f < 600; ++f) a.Update(180, kFrame);
  EXPECT_TRUE(a.activeAlert);
  // Ten seconds away build no more than the 2 s that raised it.
  EXPECT_LT(a.beginCountAlert, WrongWayAlert::kRaiseAfter + 2 * kFrame);
  a.Reset();
  EXPECT_FALSE(a.activeAlert);
  EXPECT_EQ(a.beginCountAlert, 0);
}

}  // namespace
}  // namespace vantrel
