// Eases, tween timing on scaled and unscaled time, sequences, kills and
// tweens whose target goes away, driven through a real engine.
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

TEST(EaseTest, EndsAreExactAndMidpointsFollowTheCurve) {
  struct Case {
    Ease ease;
    float half;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},
      {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
      {Ease::InOutCubic, 0.5f},    {Ease::OutCubic, 0.875f},
      {Ease::OutQuint, 0.96875f},  {Ease::OutBounce, 0.765625f},
      {Ease::OutBack, 1.0876975f},  // overshoots before settling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 2.0f), 1.0f);
  }
  // Just before the end the bounce is still slightly short of 1.
  EXPECT_LT(Evaluate(Ease::OutBounce, 0.99f), 1.0f);
  EXPECT_GT(Evaluate(Ease::OutBounce, 0.99f), 0.99f);
}

// Starts a one-second rise from its first Update, as game scripts do.
class StartsTweenInUpdate : public Component {
 public:
  void Update() override {
    if (started_) return;
    started_ = true;
    Tweens::LocalMoveY(transform(), 10, 1).SetEase(Ease::Linear);
  }

 private:
  bool started_ = false;
};

class TweenTest : public EngineFixture {
 protected:
  void Frames(int n, float dt = 1.0f / 64) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  Transform& Make(const std::string& name) { return GameObject::Create(name)->transform(); }

  Transform& tr = Make("form");
  std::vector<std::string> journal;
};

TEST_F(TweenTest, ScaleEasesToItsExactEndAndCompletesOnce) {
  int completions = 0;
  tr.setLocalScale(Vector3(0.7f, 0.7f, 0.7f));  // a plain lerp would miss 0.1 by rounding
  Tween t =
      Tweens::Scale(tr, 0.1f, 0.5f).SetEase(Ease::OutQuint).OnComplete([&] { ++completions; });
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Frames(16);  // 0.25 s: half way in time, 0.96875 of the way in value
  EXPECT_NEAR(tr.localScale().x, 0.7f - 0.6f * 0.96875f, 1e-5f);
  EXPECT_EQ(tr.localScale().y, tr.localScale().x);
  EXPECT_EQ(tr.localScale().z, tr.localScale().x);
  EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5f);
  Frames(20);
  EXPECT_EQ(tr.localScale(), Vector3(0.1f, 0.1f, 0.1f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  t.Kill(true);  // an ended tween completes no second time
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
  Tweens::Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  Frames(8);
  EXPECT_EQ(tr.localScale(), Vector3::one());  // still waiting
  tr.setLocalScale(Vector3(3, 3, 3));
  Frames(24);  // 0.25 s into the play
  EXPECT_NEAR(tr.localScale().x, 2.5f, 1e-4f);
}

TEST_F(TweenTest, UnscaledTweensPlayWhilePausedAndScaledOnesWait) {
  Transform& paused = Make("paused");
  tr.setLocalPosition(Vector3(1, 0, 3));
  Tween menu = Tweens::LocalMoveY(tr, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
  Tween game = Tweens::LocalMoveY(paused, 10, 1).SetEase(Ease::Linear);
  Time::setTimeScale(0);
  Frames(16);
  tr.setLocalPosition(Vector3(7, tr.localPosition().y, 3));  // moved by someone else
  Frames(16);
  EXPECT_NEAR(tr.localPosition().y, 5.0f, 1e-4f);
  EXPECT_EQ(tr.localPosition().x, 7);  // only y is tweened
  EXPECT_EQ(tr.localPosition().z, 3);
  EXPECT_EQ(paused.localPosition().y, 0);
  EXPECT_EQ(game.Elapsed(), 0);
  EXPECT_TRUE(game.IsActive());
  Time::setTimeScale(1);
  Frames(64);
  EXPECT_FALSE(menu.IsActive());
  EXPECT_FALSE(game.IsActive());
  EXPECT_EQ(paused.localPosition().y, 10);
}

TEST_F(TweenTest, CompletionNeverRunsInsideTheCallThatStartedIt) {
  int completions = 0;
  Tween t = Tweens::Scale(tr, 2.0f, 0.0f);
  t.OnComplete([&] { ++completions; });
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tr.localScale(), Vector3::one());
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tr.localScale(), Vector3(2, 2, 2));

  // A tween started in Update advances in the same frame's animation step.
  GameObject* mover = GameObject::Create("mover");
  mover->AddComponent<StartsTweenInUpdate>();
  Frames(1, 0.25f);
  EXPECT_NEAR(mover->transform().localPosition().y, 2.5f, 1e-4f);
}

TEST_F(TweenTest, CompletionMayChainKillAndRestartOnTheSameTarget) {
  Transform& other = Make("other");
  Tween first;
  Tween bystander = Tweens::Scale(other, 5.0f, 1.0f);
  Tween second;
  first = Tweens::Scale(tr, 2.0f, 0.0f).OnComplete([&] {
    first.Kill(true);  // itself, already ending
    bystander.Kill();
    second = Tweens::Scale(tr, 0.5f, 0.0f).OnComplete([&] { journal.push_back("second"); });
  });
  Frames(1);
  EXPECT_EQ(tr.localScale(), Vector3(2, 2, 2));  // the chained tween waits for the next step
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(bystander.IsActive());
  const Vector3 frozen = other.localScale();
  Frames(1);
  EXPECT_EQ(tr.localScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(journal, std::vector<std::string>{"second"});
  EXPECT_EQ(other.localScale(), frozen);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A callback holding its own handle must not keep the tween alive past
  // the engine (the leak checker would report it).
  Tween looping = Tweens::Scale(other, 3.0f, 60.0f);
  looping.OnComplete([looping] { Tween(looping).SetDelay(1); });
}

TEST_F(TweenTest, SequencePlaysAppendedItemsInTurnAndJoinsTogether) {
  auto* group = tr.gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0;
  auto note = [&](const char* what) { return [this, what] { journal.push_back(what); }; };
  Sequence seq;
  seq.Append(Tweens::Scale(tr, 1.5f, 0.1f).SetEase(Ease::Linear).OnComplete(note("a")))
      .Append(Tweens::Scale(tr, 0.8f, 0.12f).SetEase(Ease::Linear).OnComplete(note("b")))
      .Join(Tweens::Fade(*group, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete(note("fade")))
      .Append(Tweens::Scale(tr, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete(note("c")))
      .SetUpdate(true)
      .OnComplete(note("seq"));
  EXPECT_NEAR(seq.Duration(), 0.32f, 1e-6f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // members run only through the sequence
  Time::setTimeScale(0);

  Frames(4);  // 0.0625 s, first step
  EXPECT_NEAR(tr.localScale().x, 1.3125f, 1e-4f);
  EXPECT_EQ(group->alpha, 0);
  Frames(6);  // 0.15625 s: the second step starts from where the first ended
  EXPECT_NEAR(tr.localScale().x, 1.5f - 0.7f * 0.46875f, 1e-4f);
  EXPECT_NEAR(group->alpha, 0.5625f, 1e-4f);
  Frames(8);  // 0.28125 s
  EXPECT_NEAR(tr.localScale().x, 0.8f + 0.2f * 0.6125f, 1e-4f);
  EXPECT_EQ(group->alpha, 1);
  Frames(2);  // 0.3125 s
  EXPECT_TRUE(seq.IsActive());
  Frames(1);  // 0.328125 s
  EXPECT_EQ(tr.localScale(), Vector3::one());
  Frames(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "fade", "b", "c", "seq"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceIntervalsAndCallbacksKeepTheirPlace) {
  Sequence seq;
  seq.AppendCallback([&] { journal.push_back("start"); })
      .AppendInterval(0.25f)
      .AppendCallback([&] { journal.push_back("after pause"); })
      .Append(Tweens::LocalMoveY(tr, 4, 0.25f).SetEase(Ease::Linear))
      .OnComplete([&] { journal.push_back("done"); });
  EXPECT_NEAR(seq.Duration(), 0.5f, 1e-6f);
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"start"});
  Frames(14);  // 0.234 s
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(tr.localPosition().y, 0);
  Frames(10);  // 0.39 s
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "after pause"}));
  EXPECT_NEAR(tr.localPosition().y, 4 * (25.0f / 64 - 0.25f) / 0.25f, 1e-4f);
  Frames(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "after pause", "done"}));
  EXPECT_EQ(tr.localPosition().y, 4);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
  GameObject* go = &tr.gameObject();
  float written = 0;
  int completions = 0;
  Tween scale = Tweens::Scale(tr, 2.0f, 0.5f).OnComplete([&] { ++completions; });
  Tween value = Tweens::Float(
                    *go, [] { return 0.0f; }, [&](float v) { written = v; }, 1.0f, 0.5f)
                    .OnComplete([&] { ++completions; });
  Sequence seq;
  seq.Append(Tweens::Scale(tr, 3.0f, 0.1f)).OnComplete([&] { journal.push_back("seq"); });
  Frames(2);
  Object::Destroy(go);
  Frames(1);  // the object goes at the end of this frame
  const float last = written;
  Frames(40);
  EXPECT_EQ(written, last);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(value.IsActive());
  // The sequence itself has no target: it runs out its time and completes.
  EXPECT_EQ(journal, std::vector<std::string>{"seq"});
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsOrCompletes) {
  Transform& other = Make("other");
  int completions = 0;
  Tween stopped = Tweens::Scale(tr, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Tween finished = Tweens::Scale(other, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Frames(8);
  const Vector3 at = tr.localScale();
  stopped.Kill();
  finished.Kill(true);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(other.localScale(), Vector3(2, 2, 2));
  finished.Kill(true);
  Frames(80);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tr.localScale(), at);
  EXPECT_FALSE(stopped.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A delayed turn killed with completion reads its start then and lands on its end.
  other.setLocalRotation(Quaternion::Euler(0, 30, 0));
  Tween turn = Tweens::LocalRotateBy(other, Vector3(0, 0, 90), 1.0f).SetDelay(5);
  turn.Kill(true);
  EXPECT_EQ(other.localRotation(), Quaternion::Euler(0, 30, 0) * Quaternion::Euler(0, 0, 90));
}

TEST_F(TweenTest, KillByTargetStopsItsTweensAlsoInsideSequences) {
  Transform& other = Make("other");
  int completions = 0;
  Tweens::Scale(tr, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Tweens::LocalMove(tr, Vector3(1, 2, 3), 1.0f).OnComplete([&] { ++completions; });
  Tween untouched = Tweens::Scale(other, 2.0f, 1.0f);
  Sequence seq;
  seq.Append(Tweens::LocalMoveY(other, 1, 0.1f))
      .Append(Tweens::LocalMoveY(tr, 5, 0.1f).OnComplete([&] { ++completions; }));
  EXPECT_EQ(Tweens::ActiveCount(), 4);
  EXPECT_EQ(Tweens::Kill(tr, true), 3);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(tr.localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(tr.localPosition(), Vector3(1, 5, 3));
  EXPECT_EQ(Tweens::Kill(tr), 0);
  EXPECT_TRUE(untouched.IsActive());
  EXPECT_TRUE(seq.IsActive());
  Frames(80);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(other.localPosition().y, 1);
}

TEST_F(TweenTest, RotateByKeepsWholeTurnsAndEndsExactly) {
  const Quaternion start = Quaternion::Euler(10, 20, 0);
  tr.setLocalRotation(start);
  Tweens::LocalRotateBy(tr, Vector3(0, 0, 720), 1.0f).SetEase(Ease::Linear);
  Frames(16);  // a quarter: half a turn away from the start
  EXPECT_NEAR(Quaternion::Angle(start, tr.localRotation()), 180.0f, 0.05f);
  Frames(16);  // a half: one full turn, back at the start orientation
  EXPECT_NEAR(Quaternion::Angle(start, tr.localRotation()), 0.0f, 0.05f);
  Frames(40);
  EXPECT_EQ(tr.localRotation(), start * Quaternion::Euler(0, 0, 720));
}

TEST_F(TweenTest, TweensRunOnInactiveObjects) {
  tr.gameObject().SetActive(false);
  int completions = 0;
  Tweens::Scale(tr, 0.0f, 0.1f).OnComplete([&] { ++completions; });
  Frames(10);
  EXPECT_EQ(tr.localScale(), Vector3::zero());
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace vantrel
