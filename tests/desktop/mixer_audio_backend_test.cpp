#include "desktop/mixer_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// SDL's dummy audio driver mixes on its own thread as a sound card would,
// so these tests need no device.
class MixerAudioBackendTest : public EngineFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    if (!backend_.Open(error)) GTEST_SKIP() << "no audio driver: " << error;
    Audio::UseBackend(&backend_);
  }
  void TearDown() override { Audio::UseBackend(nullptr); }

  AudioSource* Source(const std::string& clip, float seconds, bool loop) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{clip, seconds});
    source->loop = loop;
    return source;
  }

  MixerAudioBackend backend_;
};

TEST_F(MixerAudioBackendTest, PlayRestartsAndStopEndsASourcesSoundButNotItsOneShots) {
  AudioSource* engineLoop = Source("Sounds/Engine", 1.0f, true);
  engineLoop->Play();
  EXPECT_EQ(backend_.playingCount(), 1);
  engineLoop->Play();  // a restart, not a second voice
  EXPECT_EQ(backend_.playingCount(), 1);
  auto coin = std::make_shared<AudioClip>(AudioClip{"Sounds/Coin", 0.3f});
  engineLoop->PlayOneShot(coin);
  engineLoop->PlayOneShot(coin);
  EXPECT_EQ(backend_.playingCount(), 3);
  engineLoop->pitch = 2.5f;  // followed while playing
  backend_.Sync(engine);
  EXPECT_EQ(backend_.playingCount(), 3);
  engineLoop->Stop();
  EXPECT_EQ(backend_.playingCount(), 2);
}

TEST_F(MixerAudioBackendTest, FinishedSoundsFreeTheirChannelsAndLoopsDoNot) {
  Source("Sounds/Siren", 2.0f, true)->Play();
  Source("Sounds/Button", 0.15f, false)->Play();
  ASSERT_EQ(backend_.playingCount(), 2);
  // Wait (not measure) for the mixer to get through the short click.
  for (int i = 0; i < 200 && backend_.playingCount() > 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    backend_.Sync(engine);
  }
  EXPECT_EQ(backend_.playingCount(), 1);
}

TEST_F(MixerAudioBackendTest, DestroyedSourcesTakeTheirSoundWith) {
  AudioSource* water = Source("Sounds/Water", 1.5f, true);
  water->Play();
  ASSERT_EQ(backend_.playingCount(), 1);
  Object::Destroy(&water->gameObject());
  engine.RunFrame(1.0f / 60);
  backend_.Sync(engine);
  EXPECT_EQ(backend_.playingCount(), 0);
}

TEST_F(MixerAudioBackendTest, ASoundStartedOrMovedPastItsEndIsDoneAndALoopPlaysOn) {
  // A resumed music starts where it was left, not at the top; a position
  // past the end of a plain sound leaves nothing playing.
  AudioSource* click = Source("Sounds/Button", 0.15f, false);
  click->setTime(5);
  click->Play();
  backend_.Sync(engine);
  EXPECT_EQ(backend_.playingCount(), 0);

  AudioSource* music = Source("Sounds/Music", 30.0f, true);
  music->setTime(12);
  music->Play();
  music->setTime(95);  // three turns and five seconds
  backend_.Sync(engine);
  EXPECT_EQ(backend_.playingCount(), 1);
  AudioSource* engineNote = Source("Sounds/Engine", 1.0f, false);
  engineNote->Play();
  engineNote->setTime(4);
  for (int i = 0; i < 200 && backend_.playingCount() > 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    backend_.Sync(engine);
  }
  EXPECT_EQ(backend_.playingCount(), 1) << "only the music is left";
}

}  // namespace
}  // namespace vantrel
