// The tutorial overlay: shown in the first two missions, its fade, and the
// three ways it goes (its time, the pause, the mission list).
#include "car/track_tuto.h"

#include <gtest/gtest.h>

#include <memory>

#include "missions/manage_dialog.h"
#include "missions/track_links.h"
#include "platform/render/render.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

// Checks the life of the tutorial overlay by running engine frames over a small stand-up scene.
// Overlay() builds the object with two transparent boards and fills the component's renderer list.
// Each test then copies the raw pointer into overlayRef, since Alive() reads that reference. Time,
// Config::Step or an active mission list then decides whether the object survives.
class TrackTutoTest : public EngineFixture {
 protected:
  TrackTuto* Overlay() {
    overlay = GameObject::Create("TrackTuto");
    for (const char* name : {"Board1", "Board2"}) {
      GameObject* board = GameObject::Create(name, &overlay->transform());
      auto* renderer = board->AddComponent<MeshRenderer>();
      renderer->setMaterial(std::make_shared<Material>(name, Material::Shader::Transparent));
      renderers.push_back(renderer);
    }
    auto* tuto = overlay->AddComponent<TrackTuto>();
    LinkTrackTutorial(*tuto);
    for (Renderer* r : renderers) tuto->allR.push_back(r);
    return tuto;
  }
  bool Alive() const { return overlayRef.get() != nullptr; }

  GameObject* overlay = nullptr;
  Ref<GameObject> overlayRef;
  std::vector<Renderer*> renderers;
};

TEST_F(TrackTutoTest, ShowsInTheFirstTwoMissionsOnly) {
  struct Case {
    int stored;
    bool shown;
    int storedAfter;
  };
  // The stored number counts showings: 0 and 1 show the overlay and go up by one, while 2 and 7
  // stay as they were.
  const Case cases[] = {{0, true, 1}, {1, true, 2}, {2, false, 2}, {7, false, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetInt("tutorial", c.stored);
    PlayerPrefs::Save();
    Overlay();
    overlayRef = overlay;
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(Alive(), c.shown);
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial"), c.storedAfter);
    EXPECT_FALSE(PlayerPrefs::Store().HasUnsavedChanges()) << "saved at once";
    // The raw pointer may be used only while the reference still holds the object.
    if (overlayRef) Object::Destroy(overlay);
    engine.RunFrame(kFrame);
    // Overlay() appends, so the boards of the destroyed overlay must go before the next case.
    renderers.clear();
  }
}

TEST_F(TrackTutoTest, FadesInAfterTwoSecondsAndGoesAfterFourteen) {
  Overlay();
  overlayRef = overlay;
  RunSeconds(1.9f);
  for (Renderer* r : renderers) EXPECT_EQ(r->material()->color.a, 0);
  // This is 2.17 s in, a sixth of a second into the fade. Alpha 0.5 there means about 3 per
  // second, so full after a third.
  RunSeconds(0.1f + 1.0f / 6);
  for (Renderer* r : renderers) EXPECT_NEAR(r->material()->color.a, 0.5f, 0.06f);
  RunSeconds(0.5f);
  const float last = renderers[0]->material()->color.a;
  EXPECT_GT(last, 0.9f);
  RunSeconds(1);
  EXPECT_EQ(renderers[0]->material()->color.a, last) << "left as last set";
  EXPECT_EQ(renderers[1]->material()->color.a, last);
  // The runs so far add up to 3.67 s; 10.1 more gives 13.77, just short of 14, and the next 0.4
  // passes it.
  RunSeconds(14 - 3.8f - 0.1f);
  EXPECT_TRUE(Alive());
  RunSeconds(0.4f);
  EXPECT_FALSE(Alive());
}

TEST_F(TrackTutoTest, ThePauseRemovesIt) {
  Overlay();
  overlayRef = overlay;
  RunSeconds(1);
  Config::Step = Config::stepPause;
  RunSeconds(kFrame * 2);
  EXPECT_FALSE(Alive());
}

TEST_F(TrackTutoTest, TheMissionListRemovesIt) {
  GameObject* gui = GameObject::Create("GuiManager");
  auto* dialogs = gui->AddComponent<ManageDialog>();
  GameObject* list = GameObject::Create("MissionsUI", &gui->transform());
  list->SetActive(false);
  dialogs->MissionsUI = list;
  Overlay();
  overlayRef = overlay;
  RunSeconds(1);
  EXPECT_TRUE(Alive()) << "a hidden list leaves it";
  list->SetActive(true);
  RunSeconds(kFrame * 2);
  EXPECT_FALSE(Alive());
}

}  // namespace
}  // namespace vantrel
