// The panel manager and the base panel: one live panel per type, slide-out
// timing on real time, a showing that interrupts a slide-out, the safe area.
#include <gtest/gtest.h>

#include "content/content.h"
#include "frontend/base_panel.h"
#include "frontend/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/services/ad_service.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// A bare panel that adds only a count of its Init calls, so tests can see the base panel's and the
// manager's behaviour by itself.
class ProbePanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "ProbePanel";
  const char* typeName() const override { return kTypeName; }
  int inits = 0;
  void Init() override { ++inits; }
};

// Registers the probe's prefab and then shows, hides and fetches it through UIManager. Timing is
// counted in frames of 1/60 s, so the half-second pop-in and slide-out take 30 frames each, and
// the captured log shows how often a step ran.
class PanelManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterContent();
    Resources::RegisterPrefab("UI/ProbePanel", [] {
      GameObject* root = CreateUIObject("ProbePanel", nullptr);
      root->GetComponent<RectTransform>()->Stretch();
      root->AddComponent<Image>();
      GameObject* form = CreateUIObject("form", &root->transform());
      auto* panel = root->AddComponent<ProbePanel>();
      // The pop-in scales this transform and the safe area insets it, so the prefab has to set it
      // before the panel is shown.
      panel->formTransForm = form->GetComponent<RectTransform>();
      return root;
    });
  }
  // Inactive objects are counted as well, so a hidden duplicate would be noticed.
  size_t LiveCount() { return FindObjectsOfType<ProbePanel>(true).size(); }
};

TEST_F(PanelManagerTest, ShowingALivePanelAgainCreatesNoSecondOne) {
  UIManager& ui = UIManager::instance();
  ProbePanel* first = ui.ShowPanel<ProbePanel>();
  ASSERT_NE(first, nullptr);
  RunFrames(2);
  Debug::TakeCaptured();
  EXPECT_EQ(ui.ShowPanel<ProbePanel>(), first);
  EXPECT_EQ(Debug::TakeCaptured(), std::vector<std::string>{"显示"});
  EXPECT_EQ(LiveCount(), 1u);
  EXPECT_EQ(first->inits, 1) << "the first-frame step runs once";
  EXPECT_TRUE(first->transform().IsChildOf(*ui.canvasTrans()));
}

TEST_F(PanelManagerTest, HidingDestroysOnlyAfterTheSlideOutEvenWhilePaused) {
  UIManager& ui = UIManager::instance();
  ui.ShowPanel<ProbePanel>();
  // Lets the pop-in finish before time is stopped, so only the slide-out is tested under the
  // pause.
  RunFrames(30);
  Time::setTimeScale(0);
  ui.HidePanel<ProbePanel>();
  RunFrames(27);  // 0.45 s of real time
  EXPECT_NE(ui.LivePanel("ProbePanel"), nullptr);
  // 33 frames in all, or 0.55 s, which is past the end of the slide-out.
  RunFrames(6);
  EXPECT_EQ(ui.LivePanel("ProbePanel"), nullptr);
  // The manager lets go of the panel first; its objects are counted a frame later, once the
  // destruction has taken effect.
  RunFrames(1);
  EXPECT_EQ(LiveCount(), 0u);
  ui.HidePanel<ProbePanel>();  // nothing live: ignored
}

TEST_F(PanelManagerTest, AShowingDuringTheSlideOutKeepsThePanelAndADoubleCloseFinishesOnce) {
  UIManager& ui = UIManager::instance();
  ProbePanel* panel = ui.ShowPanel<ProbePanel>();
  RunFrames(30);
  ui.HidePanel<ProbePanel>();
  // About 0.17 s into the slide-out, so the showing below interrupts it midway.
  RunFrames(10);
  EXPECT_EQ(ui.ShowPanel<ProbePanel>(), panel);
  // Well beyond the moment the interrupted slide-out would have ended, so a leftover finishing
  // step would have struck by now.
  RunFrames(60);
  EXPECT_EQ(ui.LivePanel("ProbePanel"), panel) << "the old slide-out must not finish it off";
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_NEAR(panel->panelCanvasGroup->alpha, 1.0f, 1e-4);

  Debug::TakeCaptured();
  ui.HidePanel<ProbePanel>();
  // The second close arrives while the first is still sliding; the removal must be logged once,
  // not twice.
  ui.HidePanel<ProbePanel>();
  RunFrames(40);
  auto log = Debug::TakeCaptured();
  EXPECT_EQ(std::count(log.begin(), log.end(), "删除面板"), 1);
  EXPECT_EQ(ui.LivePanel("ProbePanel"), nullptr);
}

TEST_F(PanelManagerTest, GetPanelHandsOutAHiddenPanelOnTop) {
  UIManager& ui = UIManager::instance();
  // Puts another panel on the canvas, so that being the last sibling, and thus drawn on top, means
  // something.
  ui.ShowPanel("MainPanel");
  ProbePanel* panel = ui.GetPanel<ProbePanel>();
  ASSERT_NE(panel, nullptr);
  // GetPanel creates a missing panel but leaves it inactive; making it visible is up to ShowPanel
  // or the caller.
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(panel->transform().GetSiblingIndex(), ui.canvasTrans()->childCount() - 1);
  EXPECT_EQ(ui.GetPanel<ProbePanel>(), panel);
  EXPECT_EQ(ui.ShowPanel("NoSuchPanel"), nullptr);
}

TEST_F(PanelManagerTest, PopInRestsAtFullSizeAndOpacity) {
  ProbePanel* panel = UIManager::instance().ShowPanel<ProbePanel>();
  RunFrames(1);
  EXPECT_LT(panel->panelCanvasGroup->alpha, 1.0f);
  RunFrames(30);
  // Compared exactly, so the animation has to end on a scale of one and not merely near it.
  EXPECT_EQ(panel->formTransForm->transform().localScale(), Vector3::one());
  EXPECT_FLOAT_EQ(panel->panelCanvasGroup->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.0f);
}

TEST_F(PanelManagerTest, SafeAreaInsetsAStretchedFormInEitherOrientation) {
  ProbePanel* panel = UIManager::instance().ShowPanel<ProbePanel>();
  RectTransform* form = panel->formTransForm.get();
  // A fixed-size centred form keeps its size: its offsets are its size.
  const Vector2 min = form->offsetMin(), max = form->offsetMax();
  panel->ApplySafeArea(40);
  EXPECT_EQ(form->offsetMin(), min);
  EXPECT_EQ(form->offsetMax(), max);
  // The inset is remembered even when the form was left alone.
  EXPECT_EQ(panel->width, 40);

  form->Stretch();
  panel->ApplySafeArea(40);
  // In landscape both sides move inwards by 40; the right one is negative because offsetMax is
  // measured from the upper right anchor.
  EXPECT_EQ(form->offsetMin(), Vector2(40, 0));
  EXPECT_EQ(form->offsetMax(), Vector2(-40, 0));
  EXPECT_EQ(panel->width, 40);
  panel->IsPortrait = true;
  panel->ApplySafeArea(30);
  // Portrait insets the top only and must also clear the side insets of 40 left by the previous
  // call.
  EXPECT_EQ(form->offsetMax(), Vector2(0, -30));
  EXPECT_EQ(form->offsetMin(), Vector2(0, 0));
  EXPECT_EQ(panel->hight, 30);
}

}  // namespace
}  // namespace vantrel
