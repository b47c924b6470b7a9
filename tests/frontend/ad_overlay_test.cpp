// The local ad service's overlay: a video that must be watched to the end,
// and a banner that neither blocks touches nor outstays a paused screen.
#include <gtest/gtest.h>

#include <optional>

#include "content/content.h"
#include "frontend/ad_overlay.h"
#include "frontend/ad_show.h"
#include "platform/core/engine.h"
#include "state/game_state_reset.h"

namespace vantrel {
namespace {

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    RegisterContent();
    overlay = AdOverlay::Ensure();
    engine.service<AdService>().SetScriptPolicy(std::nullopt);  // the overlay answers
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
  }
  Engine engine;
  AdOverlay* overlay = nullptr;
};

TEST_F(AdOverlayTest, AVideoWatchedToTheEndPaysEvenWhilePausedAndClosingEarlyDoesNot) {
  std::vector<bool> answers;
  Time::setTimeScale(0);
  AdShow::ShowVideo("Coins", [&](bool ok) { answers.push_back(ok); });
  Frames(2);
  EXPECT_TRUE(overlay->videoShowing());
  EXPECT_TRUE(GameObject::Find("AdVideo"));
  Frames(180);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(GameObject::Find("AdVideo"));

  AdShow::ShowVideo("Coins", [&](bool ok) { answers.push_back(ok); });
  Frames(30);
  GameObject::Find("AdVideoClose")->GetComponent<Button>()->onClick.Invoke();
  Frames(200);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(AdOverlayTest, TheBannerLetsTouchesThroughAndGoesAwayOnRealTime) {
  Time::setTimeScale(0);
  AdShow::AdAlert("中文", "Hello");
  Frames(2);
  GameObject* banner = GameObject::Find("AdBanner");
  ASSERT_TRUE(banner);
  EXPECT_EQ(GameObject::Find("AdBannerText")->GetComponent<Text>()->text, "Hello");
  const Vector2 centre = banner->GetComponent<RectTransform>()->ScreenCenter();
  EXPECT_EQ(EventSystem::current()->RaycastTop(centre), nullptr);
  Frames(160);
  EXPECT_FALSE(GameObject::Find("AdBanner"));
}

}  // namespace
}  // namespace vantrel
