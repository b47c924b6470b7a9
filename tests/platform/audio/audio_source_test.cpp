// An audio source's play position on the null back end: the clock a music
// that resumes where it was left relies on.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Records where a back end is told to start and move its sounds.
struct SeekRecorder : AudioBackend {
  // One-shots carry no play position to resume, so they are left out and startedAt holds just the
  // starts made through Play.
  void Started(const AudioSource& source, const AudioClip&, bool oneShot) override {
    if (!oneShot) startedAt.push_back(source.startTime());
  }
  void Stopped(const AudioSource&) override {}
  void SetPaused(bool) override {}
  void SetVolume(float) override {}
  void Seeked(const AudioSource&, float seconds) override { seeks.push_back(seconds); }
  std::vector<float> startedAt, seeks;
};

class AudioSourceTest : public EngineFixture {
 protected:
  // Makes a looping or single-play source on an object of its own; the clip needs no real sound
  // data, since the tests depend on its length in seconds alone.
  AudioSource* Source(float length, bool loop) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{"Sounds/Music", length});
    source->loop = loop;
    return source;
  }
};

TEST_F(AudioSourceTest, AStoppedSourceStartsWhereItWasToldOnceAndThenFromTheTop) {
  AudioSource* music = Source(30, true);
  music->Play();
  RunSeconds(2);
  const float left = music->time();
  EXPECT_NEAR(left, 2.0f, 0.02f);
  music->Stop();
  EXPECT_EQ(music->time(), 0) << "a stop forgets the position";

  // On a stopped source the new time is kept as the starting point of the next Play; it does not
  // start the sound.
  music->setTime(left);
  EXPECT_NEAR(music->time(), left, 1e-5) << "where the next Play begins";
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  RunSeconds(1);
  EXPECT_NEAR(music->time(), left + 1, 0.02f);
  // A restart, as a second Play is, begins at the top.
  music->Play();
  // The position given earlier was used up by the first Play, so half a second on the clock reads
  // 0.5 and not left + 0.5.
  RunSeconds(0.5f);
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  music->Stop();
  music->Play();
  EXPECT_NEAR(music->time(), 0, 1e-5);
}

TEST_F(AudioSourceTest, APlayingSourceJumpsAndItsBackEndIsTold) {
  SeekRecorder recorder;
  // The recorder lives on this test's stack, so the back end is reset before the checks below: a
  // failing ASSERT returns early and would otherwise leave Audio pointing at a dead object.
  Audio::UseBackend(&recorder);
  AudioSource* music = Source(30, true);
  // Set before Play, this reaches the back end as startTime in Started and not as a seek, which is
  // why seeks ends up holding 20 alone.
  music->setTime(4);
  music->Play();
  RunSeconds(1);
  music->setTime(20);
  EXPECT_NEAR(music->time(), 20, 1e-4);
  RunSeconds(1);
  EXPECT_NEAR(music->time(), 21, 0.02f);
  Audio::UseBackend(nullptr);
  ASSERT_EQ(recorder.startedAt.size(), 1u);
  EXPECT_NEAR(recorder.startedAt[0], 4, 1e-5) << "the back end starts the sound where it resumes";
  EXPECT_EQ(recorder.seeks, std::vector<float>{20});
}

TEST_F(AudioSourceTest, PositionsOutsideTheClipAreWrappedEndedOrRefused) {
  struct Case {
    const char* what;
    bool loop;
    float seconds;
    float expected;  // time() right after Play
    bool playing;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // With a 20 second clip, 25 wraps to 25 - 20 = 5 in a loop and 40 wraps to 0 and plays on, while
  // without a loop 25 is past the end, so the sound is over at once and reads 0.
  const Case cases[] = {{"a loop wraps", true, 25, 5, true},
                        {"a loop wraps whole turns", true, 40, 0, true},
                        {"a sound ends past its end", false, 25, 0, false},
                        {"a negative time is the top", false, -3, 0, true},
                        {"not a number is the top", true, nan, 0, true},
                        {"an endless time is the top", true, inf, 0, true}};
  for (const Case& c : cases) {
    AudioSource* source = Source(20, c.loop);
    source->setTime(c.seconds);
    source->Play();
    EXPECT_NEAR(source->time(), c.expected, 1e-4) << c.what;
    EXPECT_EQ(source->isPlaying(), c.playing) << c.what;
    // Each case gets a fresh source, and the old one is removed so that it does not play on beside
    // the next.
    GameObject::Destroy(&source->gameObject());
  }
}

}  // namespace
}  // namespace vantrel
