// The local ad service's overlay: a video that must be watched to the end,
// and a banner that neither blocks touches nor outstays a paused screen.
#include "frontend/ad_overlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "content/content.h"
#include "frontend/ad_show.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Each test drives the overlay through AdShow and then looks for its objects by name in the scene.
// AdOverlay::Ensure() has to run before any request, and with no script policy set, an answer
// comes from the video ending or its close button.
class AdOverlayTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    overlay = AdOverlay::Ensure();
    engine.service<AdService>().SetScriptPolicy(std::nullopt);  // the overlay answers
  }
  AdOverlay* overlay = nullptr;
};

TEST_F(AdOverlayTest, AVideoWatchedToTheEndPaysEvenWhilePausedAndClosingEarlyDoesNot) {
  std::vector<bool> answers;
  // With scaled time stopped, the video can finish only if it counts real time.
  Time::setTimeScale(0);
  AdShow::ShowVideo("Coins", [&](bool ok) { answers.push_back(ok); });
  RunFrames(2);
  EXPECT_TRUE(overlay->videoShowing());
  EXPECT_TRUE(GameObject::Find("AdVideo"));
  RunFrames(180);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(GameObject::Find("AdVideo"));

  AdShow::ShowVideo("Coins", [&](bool ok) { answers.push_back(ok); });
  RunFrames(30);
  GameObject::Find("AdVideoClose")->GetComponent<Button>()->onClick.Invoke();
  // The first video paid within 182 frames, so 200 more would expose a late payment from the
  // closed one as a third answer.
  RunFrames(200);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(AdOverlayTest, TheBannerLetsTouchesThroughAndGoesAwayOnRealTime) {
  Time::setTimeScale(0);
  AdShow::AdAlert("中文", "Hello");
  RunFrames(2);
  GameObject* banner = GameObject::Find("AdBanner");
  ASSERT_TRUE(banner);
  EXPECT_EQ(GameObject::Find("AdBannerText")->GetComponent<Text>()->text, "Hello");
  const Vector2 centre = banner->GetComponent<RectTransform>()->ScreenCenter();
  // The banner is known to exist here, so a null hit at its centre means it takes no touches.
  EXPECT_EQ(EventSystem::current()->RaycastTop(centre), nullptr);
  RunFrames(160);
  EXPECT_FALSE(GameObject::Find("AdBanner"));
}

}  // namespace
}  // namespace vantrel
