// Keyframe sampling, playing on unscaled time relative to the rest pose,
// restarts, unknown states, tint and opacity, and the reset on hiding.
#include "platform/ui/ui_animator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

UIPose Scaled(float s) {
  UIPose p;
  p.scale = s;
  return p;
}

TEST(UIAnimStateTest, SamplesKeyframesInTurnAndHoldsTheLastPose) {
  UIAnimState s;
  s.start = Scaled(0.5f);
  UIPose turned = Scaled(1.0f);
  turned.angle = 90;
  turned.offset = {10, -4};
  turned.alpha = 0.5f;
  s.keys = {{0.2f, Scaled(1.5f), Ease::Linear},
            {0.0f, Scaled(3.0f), Ease::Linear},  // a jump, no time of its own
            {0.2f, turned, Ease::Linear}};
  EXPECT_FLOAT_EQ(s.length(), 0.4f);
  EXPECT_TRUE(s.usesAlpha());

  struct Case {
    float t, scale, angle, offsetX, alpha;
  };
  const Case cases[] = {
      {0.0f, 0.5f, 0, 0, 1},      {0.1f, 1.0f, 0, 0, 1},      {0.2f, 3.0f, 0, 0, 1},
      {0.3f, 2.0f, 45, 5, 0.75f}, {0.4f, 1.0f, 90, 10, 0.5f}, {9.0f, 1.0f, 90, 10, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const UIPose p = s.Sample(c.t);
    EXPECT_NEAR(p.scale, c.scale, 1e-5f);
    EXPECT_NEAR(p.angle, c.angle, 1e-4f);
    EXPECT_NEAR(p.offset.x, c.offsetX, 1e-5f);
    EXPECT_NEAR(p.alpha, c.alpha, 1e-5f);
  }

  // Eases apply per keyframe.
  UIAnimState eased;
  eased.keys = {{1.0f, Scaled(2.0f), Ease::InQuad}};
  EXPECT_NEAR(eased.Sample(0.5f).scale, 1.25f, 1e-5f);
  EXPECT_FALSE(eased.usesAlpha());
}

class UIAnimatorTest : public EngineFixture {
 protected:
  void SetUp() override {
    go = CreateUIObject("label", nullptr);
    text = go->AddComponent<Text>();
    text->color = Color::white();
    animator = go->AddComponent<UIAnimator>();
    go->transform().setLocalScale(Vector3(2, 2, 1));
    go->transform().setLocalPosition(Vector3(10, 20, 0));

    UIAnimState pop;
    pop.start = Scaled(0.5f);
    UIPose shifted = Scaled(1.0f);
    shifted.offset = {6, 0};
    shifted.angle = 30;
    pop.keys = {{0.25f, Scaled(1.5f), Ease::Linear}, {0.25f, shifted, Ease::Linear}};
    animator->AddState("Pop", pop);
  }
  // Paused game: only unscaled time moves.
  void Frames(int n) {
    Time::setTimeScale(0);
    for (int i = 0; i < n; ++i) engine.RunFrame(0.125f);
  }
  float ScaleX() const { return go->transform().localScale().x; }

  GameObject* go = nullptr;
  Text* text = nullptr;
  UIAnimator* animator = nullptr;
};

TEST_F(UIAnimatorTest, PlaysOnUnscaledTimeAroundTheRestPose) {
  EXPECT_EQ(animator->currentState(), "");
  animator->Play("Pop");
  EXPECT_EQ(animator->currentState(), "Pop");
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);  // rest 2 x start 0.5, at once
  EXPECT_FLOAT_EQ(go->transform().localScale().z, 0.5f);

  Frames(1);  // 0.125 s
  EXPECT_NEAR(ScaleX(), 2.0f, 1e-5f);
  Frames(2);  // 0.375 s: half way through the second keyframe
  EXPECT_NEAR(ScaleX(), 2.5f, 1e-5f);
  EXPECT_NEAR(go->transform().localPosition().x, 13.0f, 1e-4f);
  EXPECT_NEAR(go->transform().localPosition().y, 20.0f, 1e-4f);
  EXPECT_TRUE(animator->isPlaying());

  Frames(2);
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(animator->currentState(), "Pop");  // the last state stays current
  EXPECT_NEAR(ScaleX(), 2.0f, 1e-5f);
  EXPECT_NEAR(go->transform().localPosition().x, 16.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(go->transform().localRotation(), Quaternion::Euler(0, 0, 30)), 0,
              1e-2f);

  // Stop puts the element back where it rests.
  animator->Stop();
  EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(go->transform().localPosition(), Vector3(10, 20, 0));
  EXPECT_NEAR(Quaternion::Angle(go->transform().localRotation(), Quaternion::identity()), 0, 1e-2f);
}

TEST_F(UIAnimatorTest, PlayRestartsAndUnknownStatesWarnOnceAndChangeNothing) {
  animator->Play("Pop");
  Frames(3);
  ASSERT_NEAR(ScaleX(), 2.5f, 1e-5f);
  animator->Play("Pop");  // from its start again, not from where it was
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  Frames(1);
  EXPECT_NEAR(ScaleX(), 2.0f, 1e-5f);

  Debug::TakeCaptured();
  animator->Play("Nope");
  animator->Play("Nope");
  int warnings = 0;
  for (const std::string& line : Debug::TakeCaptured())
    if (line.find("Nope") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(animator->currentState(), "Pop");
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_FALSE(animator->HasState("Nope"));
  Frames(1);
  EXPECT_NEAR(ScaleX(), 3.0f, 1e-5f);  // the running state went on undisturbed
}

TEST_F(UIAnimatorTest, TintAndFadeAreUndoneWhenTheElementIsHidden) {
  UIAnimState fade;
  fade.tint = Color::green();
  fade.start.alpha = 0;
  fade.keys = {{0.5f, Scaled(1.2f), Ease::Linear}};  // alpha back to 1 by the end
  animator->AddState("Fade", fade);
  EXPECT_EQ(go->GetComponent<CanvasGroup>(), nullptr);

  animator->Play("Fade");
  auto* group = go->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);  // made on demand
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(text->color, Color::green());
  Frames(2);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);

  // Hidden half-way: it must not come back faded, green and swollen.
  go->SetActive(false);
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(text->color, Color::white());
  EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 1));

  // Nothing plays on a hidden element.
  go->SetActive(false);
  animator->Play("Fade");
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(text->color, Color::white());

  // A colour that game code set is not the animator's to give back.
  go->SetActive(true);
  animator->Play("Pop");
  text->color = Color::red();
  animator->Stop();
  EXPECT_EQ(text->color, Color::red());
}

}  // namespace
}  // namespace vantrel
